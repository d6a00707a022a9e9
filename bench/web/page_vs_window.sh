#!/usr/bin/env bash
# The page's frame against the window's at the same drawing buffer (390x844,
# the page's on a software GL), in turns so that the machine's load falls on
# both alike: each round runs, for the first bomb, the lobby and the
# workshop, the window's frame benchmark (BM_MainSceneFramePhonePage and
# BM_ScenePhonePage of a Release build) and then the page in headless
# Chromium (bench/web/page_frame.mjs, FW_WEB_SCENE), and prints the load.
# Usage: bench/web/page_vs_window.sh [rounds] [build-rel] [build-web/app]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-3}
rel=${2:-$here/build-rel}
app=${3:-$here/build-web/app}
for r in $(seq "$rounds"); do
  for scene in bomb lobby workshop; do
    case $scene in
      bomb) filter='BM_MainSceneFramePhonePage' ;;
      lobby) filter='BM_ScenePhonePage/0/' ;;
      workshop) filter='BM_ScenePhonePage/1/' ;;
    esac
    echo "round $r, $scene: load $(cut -d' ' -f1-3 /proc/loadavg)"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$rel/bench/fw_bench_window" --benchmark_filter="$filter" \
      --benchmark_min_time=2 2>/dev/null |
      sed -n 's/^BM_[^ ]* *\([0-9.]*\) ms *\([0-9.]*\) ms.*/  window: \1 ms a frame (process CPU \2 ms)/p'
    FW_WEB_SCENE=$scene node "$here/bench/web/page_frame.mjs" "$app" 1 | sed -n 's/^\(.*\) #1: /  page (\1): /p'
  done
done
