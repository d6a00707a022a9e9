#!/usr/bin/env bash
# Two builds side by side on a busy machine: runs one command line with each
# build's program in turn (A, B, A, B, ...) and prints both medians and their
# ratio, so that load from elsewhere falls on both alike. Also checks that both
# builds print the same report (the simulator's JSON, byte for byte).
#   bench/paired.sh OLD_BUILD NEW_BUILD [RUNS] -- PROGRAM ARGS...
# PROGRAM is the name under app/ (fuseworks-sim or fuseworks). Each build
# plays with the assets of the source tree it was configured from (read from
# its CMakeCache.txt), so a build of an older tree gets the data it can read;
# OLD_ASSETS / NEW_ASSETS name another folder, and ./assets is the fallback.
# Examples:
#   bench/paired.sh build-old build-rel 11 -- fuseworks-sim --autoplay --seconds 3600 --seed 5
#   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
#     bench/paired.sh build-old build-rel 11 -- fuseworks --frames 36 --dt 0.0166667
set -euo pipefail
cd "$(dirname "$0")/.."
OLD=${1:?usage: bench/paired.sh OLD_BUILD NEW_BUILD [RUNS] -- PROGRAM ARGS...}
NEW=${2:?usage: bench/paired.sh OLD_BUILD NEW_BUILD [RUNS] -- PROGRAM ARGS...}
shift 2
RUNS=11
if [ "${1:-}" != "--" ]; then RUNS=$1; shift; fi
[ "${1:-}" = "--" ] && shift
PROGRAM=${1:?no program given}
shift
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

assets_of() {  # build folder, override
  if [ -n "$2" ]; then echo "$2"; return; fi
  local src
  src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null || true)
  if [ -n "$src" ] && [ -f "$src/assets/settings.json" ]; then echo "$src/assets"; else echo assets; fi
}
OLD_ASSETS=$(assets_of "$OLD" "${OLD_ASSETS:-}")
NEW_ASSETS=$(assets_of "$NEW" "${NEW_ASSETS:-}")

# The simulator plays in a fresh folder of its own, as by default; the window
# in a data folder that starts empty each run unless KEEP_DATA is set.
run() {  # build, output file for times, report file, assets
  local extra=()
  if [ "$PROGRAM" = fuseworks-sim ]; then
    extra=(--report "$3")
    # Each build keeps what it caches between runs (the bomb facts, keyed by
    # the build) in a folder of its own, as on a machine with one build:
    # taking turns in one folder would make every run build them afresh.
    export XDG_CACHE_HOME="$TMP/cache-$(basename "$2")"
  else
    [ -n "${KEEP_DATA:-}" ] || rm -rf "$TMP/data-$(basename "$1")"
    extra=(--data-dir "$TMP/data-$(basename "$1")")
  fi
  /usr/bin/time -f "%e %M" -a -o "$2" "$1/app/$PROGRAM" --assets "$4" "${extra[@]}" "${ARGS[@]}" >/dev/null 2>&1
}
ARGS=("$@")
if [ "$PROGRAM" = fuseworks-sim ]; then
  # One untimed run each fills its cache.
  run "$OLD" "$TMP/old" "$TMP/old.json" "$OLD_ASSETS"
  run "$NEW" "$TMP/new" "$TMP/new.json" "$NEW_ASSETS"
  rm -f "$TMP/old" "$TMP/new"
fi
for _ in $(seq "$RUNS"); do
  run "$OLD" "$TMP/old" "$TMP/old.json" "$OLD_ASSETS"
  run "$NEW" "$TMP/new" "$TMP/new.json" "$NEW_ASSETS"
done
median() { sort -n "$1" | awk -v c="$2" '{v[NR]=$c} END {print v[int((NR+1)/2)]}'; }
ow=$(median "$TMP/old" 1) nw=$(median "$TMP/new" 1) om=$(median "$TMP/old" 2) nm=$(median "$TMP/new" 2)
awk -v ow="$ow" -v nw="$nw" -v om="$om" -v nm="$nm" -v n="$RUNS" 'BEGIN {
  printf "median of %d paired runs: old %.3f s %.1f MiB, new %.3f s %.1f MiB, time ratio new/old %.3f (%.2fx faster)\n",
    n, ow, om / 1024, nw, nm / 1024, nw / ow, ow / nw }'
if [ "$PROGRAM" = fuseworks-sim ]; then
  # REPORTS_DIR keeps the last run's reports of both builds for a closer look.
  if [ -n "${REPORTS_DIR:-}" ]; then mkdir -p "$REPORTS_DIR" && cp "$TMP/old.json" "$TMP/new.json" "$REPORTS_DIR/"; fi
  if cmp -s "$TMP/old.json" "$TMP/new.json"; then echo "reports: identical"; else echo "reports: DIFFER"; exit 1; fi
fi
