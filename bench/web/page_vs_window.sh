#!/usr/bin/env bash
# The page's frame against the window's at the same drawing buffer (390x844,
# the page's on a software GL), in turns so that the machine's load falls on
# both alike: each round runs the window's frame benchmark
# (BM_MainSceneFramePhonePage of a Release build) and then the page in
# headless Chromium (bench/web/page_frame.mjs), and prints the load.
# Usage: bench/web/page_vs_window.sh [rounds] [build-rel] [build-web/app]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-3}
rel=${2:-$here/build-rel}
app=${3:-$here/build-web/app}
for r in $(seq "$rounds"); do
  echo "round $r: load $(cut -d' ' -f1-3 /proc/loadavg)"
  SDL_AUDIODRIVER=dummy "$rel/bench/fw_bench_window" --benchmark_filter=PhonePage --benchmark_min_time=3 2>/dev/null |
    sed -n 's/^BM_MainSceneFramePhonePage[^ ]* *\([0-9.]*\) ms *\([0-9.]*\) ms.*/  window: \1 ms a frame (process CPU \2 ms)/p'
  node "$here/bench/web/page_frame.mjs" "$app" 1 | sed -n 's/^\(.*\) #1: /  page (\1): /p'
done
