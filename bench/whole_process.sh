#!/usr/bin/env bash
# Whole-process figures the in-process benchmarks cannot give: boot to the
# first bomb (headless and in the offscreen window), the simulator's speed and
# its memory after a long session. Each line: median wall seconds and peak
# resident memory of RUNS runs, from /usr/bin/time.
#   bench/whole_process.sh BUILD_DIR [RUNS]
# Example: bench/whole_process.sh build-rel 11
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:?usage: bench/whole_process.sh BUILD_DIR [RUNS]}
RUNS=${2:-11}
SIM="$BUILD/app/fuseworks-sim"
WIN="$BUILD/app/fuseworks"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# median of the wall times and of the peak memory over RUNS runs of "$@";
# a fresh data folder each run unless KEEP_DATA is set (a warm start).
measure() {
  local name=$1; shift
  : >"$TMP/times"
  for _ in $(seq "$RUNS"); do
    [ -n "${KEEP_DATA:-}" ] || rm -rf "$TMP/data"
    /usr/bin/time -f "%e %M" -a -o "$TMP/times" "$@" --data-dir "$TMP/data" >/dev/null 2>&1
  done
  sort -n "$TMP/times" | awk -v n="$name" '{w[NR]=$1; m[NR]=$2} END {
    printf "%-34s wall %.3f s   peak %.1f MiB\n", n, w[int((NR+1)/2)], m[int((NR+1)/2)]/1024 }'
}

measure "boot headless (36 frames)" "$SIM" --frames 36 --dt 0.0166667
# A data folder a start has used keeps what later starts read back (the bomb facts).
rm -rf "$TMP/data"
"$SIM" --frames 1 --data-dir "$TMP/data" >/dev/null 2>&1 || true
KEEP_DATA=1 measure "boot headless, warm (36 frames)" "$SIM" --frames 36 --dt 0.0166667
if [ -x "$WIN" ]; then
  # The first start of a data folder builds what later starts read back.
  rm -rf "$TMP/data"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$WIN" --frames 1 --data-dir "$TMP/data" >/dev/null 2>&1 || true
  KEEP_DATA=1 measure "boot window, warm (36 frames)" env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$WIN" --frames 36 --dt 0.0166667
  measure "boot window, first start" env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$WIN" --frames 36 --dt 0.0166667
  # At 36 frames the boot's splash still covers the game: the start loads at
  # frame 37 and the splash has faded by frame 42 (1/60 s steps).
  KEEP_DATA=1 measure "boot window, game on screen (42)" env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$WIN" --frames 42 --dt 0.0166667
  # In real time: from the launch to the splash's leaving (its debug line).
  : >"$TMP/onscreen"
  for _ in $(seq "$RUNS"); do
    start=$(date +%s%3N)
    stamp=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$WIN" --seconds 3 --verbose --data-dir "$TMP/data" 2>&1 |
      sed -n 's/^\[\([0-9:.]*\)\] \[debug\] splash: gone after.*/\1/p' | head -1)
    [ -n "$stamp" ] || { echo "the splash did not leave within 3 s" >&2; exit 1; }
    echo $(( $(date -d "$(date +%F) $stamp" +%s%3N) - start )) >>"$TMP/onscreen"
  done
  sort -n "$TMP/onscreen" | awk '{v[NR]=$1} END {
    printf "%-34s wall %.3f s\n", "boot window, real time, game shown", v[int((NR+1)/2)] / 1000 }'
fi
RUNS=$(( RUNS < 5 ? RUNS : 5 )) measure "simulator, 1 h of play (seed 5)" "$SIM" --autoplay --seconds 3600 --seed 5
RUNS=1 measure "simulator, 10 min of play" "$SIM" --autoplay --seconds 600 --seed 5
RUNS=1 measure "simulator, 8 h of play" "$SIM" --autoplay --seconds 28800 --seed 5
