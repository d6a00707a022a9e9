#!/usr/bin/env bash
# Plays the game headless with the autoplay bot under AddressSanitizer and
# UndefinedBehaviorSanitizer, across seeds, and fails on a non-zero exit or
# any sanitizer report. Each seed plays in two sittings on one data folder, so
# the second start reads what the first one stored.
# Usage: scripts/soak.sh [TOTAL_GAME_SECONDS] [SECONDS_PER_SEED]   (default 3600 900)
# Uses the sanitized test build (FW_TEST_BUILD_DIR, build-test; ./test.sh makes
# it); FW_JOBS seeds play at once.
set -euo pipefail
cd "$(dirname "$0")/.."

TOTAL=${1:-3600}
PER_SEED=${2:-900}
BUILD_DIR=${FW_TEST_BUILD_DIR:-build-test}
JOBS=${FW_JOBS:-$(nproc)}
SIM=$BUILD_DIR/app/fuseworks-sim
if [ ! -x "$SIM" ]; then
  echo "soak: $SIM is missing; build the sanitized test build first (./test.sh)" >&2
  exit 1
fi
SEEDS=$(( (TOTAL + PER_SEED - 1) / PER_SEED ))
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy

play_seed() {
  local seed=$1 dir=$WORK/seed-$1
  mkdir -p "$dir"
  # Some seeds leave more bombs to run out, to meet the second chance often.
  local shares=(0.2 0.5 0.0) first=$((PER_SEED / 2))
  local timeouts=${shares[$((seed % 3))]}
  for part in 1 2; do
    local seconds=$first
    [ "$part" -eq 2 ] && seconds=$((PER_SEED - first))
    local rc=0
    "$SIM" --autoplay --seconds "$seconds" --seed "$((seed * 2 + part))" --time-outs "$timeouts" \
      --data-dir "$dir/data" --report "$dir/report-$part.json" >"$dir/out-$part.txt" 2>"$dir/err-$part.txt" || rc=$?
    if [ "$rc" -ne 0 ] || grep -qE "AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:" "$dir/err-$part.txt"; then
      echo "soak: seed $seed, sitting $part ($seconds s): exit $rc"
      grep -m 10 -E "ERROR|runtime error|SUMMARY|#[0-9] " "$dir/err-$part.txt" || tail -20 "$dir/err-$part.txt"
      return 1
    fi
  done
  local bombs
  bombs=$(cat "$dir"/report-*.json | sed -n 's/.*"bombs_defused": *\([0-9]*\).*/\1/p' | awk '{ s += $1 } END { print s }')
  echo "soak: seed $seed: ${PER_SEED} s of game time, ${bombs:-?} bombs defused, exit 0, no sanitizer report"
}
export -f play_seed
export SIM WORK PER_SEED

start=$(date +%s)
rc=0
seq 1 "$SEEDS" | xargs -P "$JOBS" -I{} bash -c 'play_seed {}' || rc=$?
echo "soak: $SEEDS seed(s) x ${PER_SEED} s = $((SEEDS * PER_SEED)) s of game time in $(( $(date +%s) - start )) s; $([ $rc -eq 0 ] && echo "no reports" || echo FAILED)"
exit "$rc"
