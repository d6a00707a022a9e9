#!/usr/bin/env bash
# The long form of the kill test: kills the headless game at random points of
# real play KILLS times (default 1000) on one data folder and reports kills,
# crashes, damaged databases, lost records and progress regressions.
# ./test.sh runs the same test with 50 kills.
# Usage: scripts/kill-campaign.sh [KILLS]   (FW_TEST_BUILD_DIR: the build, default build-test)
set -euo pipefail
cd "$(dirname "$0")/.."

KILLS=${1:-1000}
BUILD_DIR=${FW_TEST_BUILD_DIR:-build-test}
if [[ ! -d "$BUILD_DIR" ]]; then
  ./scripts/install-deps.sh
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFW_SANITIZE=ON -DFW_TESTS=ON
fi
cmake --build "$BUILD_DIR" -j "${FW_JOBS:-$(nproc)}" --target app_tests fuseworks-sim

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy
FW_KILL_ROUNDS="$KILLS" "$BUILD_DIR/tests/app_tests" --gtest_filter='SimKillTest.*'
