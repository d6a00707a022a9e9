#!/usr/bin/env bash
# Builds the game (Release) and runs it. Extra arguments go to the game.
# Without a display, a short headless session is played instead and its
# report printed.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD_DIR=${FW_RUN_BUILD_DIR:-build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFW_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)"

has_display() {
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]
}

if [ -x "$BUILD_DIR/app/fuseworks" ] && has_display; then
  # Exit code 4: no window or GL context could be made; fall back to the
  # headless session below.
  status=0
  "$BUILD_DIR/app/fuseworks" --assets assets "$@" || status=$?
  if [ "$status" -ne 4 ]; then exit "$status"; fi
  echo "The window could not be opened."
fi

report=$(mktemp --suffix=.json)
echo "No display found: playing a short headless session instead."
echo "(For the window, run this from a desktop session, or under Xvfb: xvfb-run ./run.sh)"
"$BUILD_DIR/app/fuseworks-sim" --assets assets --autoplay --seconds 60 --report "$report" "$@"
cat "$report"
echo
rm -f "$report"
