#!/usr/bin/env bash
# Builds every target and runs every test. Usage: ./test.sh [ctest args...]
# The test build uses AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD_DIR=${FW_TEST_BUILD_DIR:-build-test}
JOBS=${FW_JOBS:-$(nproc)}

# Line tables are all a sanitizer report or a backtrace needs; full debug
# information made the build about a sixth slower (configure a Debug build of
# your own for a debugger).
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DFW_SANITIZE=ON -DFW_TESTS=ON -DFW_BENCH=ON
cmake --build "$BUILD_DIR" -j "$JOBS"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"

# The browser build in headless Chromium (scripts/web-test.sh): on a full run
# where Chromium is installed (scripts/install-deps.sh --web installs it).
if [ $# -gt 0 ]; then
  echo "test.sh: skipped the browser test (ctest arguments given)"
elif [ -x /usr/bin/chromium ]; then
  ./scripts/install-deps.sh --web
  ./scripts/web-test.sh
else
  echo "test.sh: skipped the browser test: no /usr/bin/chromium (scripts/install-deps.sh --web installs it)"
fi

# The full run also fuzzes every untrusted input briefly (clang only) and soaks
# the autoplay under the sanitizers; scripts/fuzz.sh and scripts/soak.sh run longer.
if [ $# -eq 0 ]; then
  ./scripts/fuzz.sh "${FW_FUZZ_SECONDS:-20}"
  ./scripts/soak.sh 900 300
fi
