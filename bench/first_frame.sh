#!/usr/bin/env bash
# The first frame on screen: milliseconds from the launch of `fuseworks` in
# the offscreen window (36 fixed frames, a warm data folder) to its first
# shown frame, beside a bare SDL window's first cleared frame
# (fw_bare_window) on the same machine; medians of RUNS runs taken in turn.
# Other builds of the game can be given to compare (their frames are stamped
# the same way, by preloading fw_first_swap).
#   bench/first_frame.sh BUILD_DIR [RUNS] [OTHER_FUSEWORKS ...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:?usage: bench/first_frame.sh BUILD_DIR [RUNS] [OTHER_FUSEWORKS ...]}
RUNS=${2:-11}
shift $(( $# < 2 ? $# : 2 ))
GAMES=("$BUILD/app/fuseworks" "$@")
STAMP=$(realpath "$BUILD/bench/libfw_first_swap.so")
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Milliseconds of the day from "HH:MM:SS.mmm".
ms() { awk -F'[:.]' '{ printf "%d\n", (($1 * 60 + $2) * 60 + $3) * 1000 + $4 }' <<<"$1"; }
# Launch time, run, and the time stamp of the first shown frame.
first_frame() {
  local start stamp
  start=$(date +%H:%M:%S.%3N)
  stamp=$(LD_PRELOAD="$STAMP" "$@" 2>&1 | sed -n 's/^\[\([0-9:.]*\)\] first frame shown$/\1/p' | head -1)
  [ -n "$stamp" ] || { echo "no frame shown by $1" >&2; exit 1; }
  echo $(( $(ms "$stamp") - $(ms "$start") ))
}
median() { sort -n "$1" | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

for g in "${!GAMES[@]}"; do
  "${GAMES[$g]}" --frames 1 --data-dir "$TMP/data$g" >/dev/null 2>&1 || true  # a warm data folder
done
for _ in $(seq "$RUNS"); do
  first_frame "$BUILD/bench/fw_bare_window" >>"$TMP/bare"
  for g in "${!GAMES[@]}"; do
    first_frame "${GAMES[$g]}" --frames 36 --dt 0.0166667 --data-dir "$TMP/data$g" >>"$TMP/game$g"
  done
done
bare=$(median "$TMP/bare")
printf '%-44s median %5d ms\n' "bare SDL window, first cleared frame" "$bare"
for g in "${!GAMES[@]}"; do
  game=$(median "$TMP/game$g")
  printf '%-44s median %5d ms   %.2fx the bare window\n' "${GAMES[$g]}" "$game" \
    "$(awk -v a="$game" -v b="$bare" 'BEGIN { print (b > 0 ? a / b : 0) }')"
done
