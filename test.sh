#!/usr/bin/env bash
# Builds every target and runs every test. Usage: ./test.sh [ctest args...]
# The test build uses AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

BUILD_DIR=${FW_TEST_BUILD_DIR:-build-test}
JOBS=${FW_JOBS:-$(nproc)}

# clang builds this about twice as fast as GCC with the sanitizers on, and lets
# the fuzz targets share the build (the game is compiled once); GCC remains for
# machines without clang (the fuzz run is skipped there).
CXX_TEST=""
for c in clang++-14 clang++; do
  if command -v "$c" >/dev/null 2>&1; then CXX_TEST=$c; break; fi
done
COMPILER_ARGS=()
if [ -n "$CXX_TEST" ]; then
  COMPILER_ARGS=(-DCMAKE_CXX_COMPILER="$CXX_TEST" -DFW_FUZZ=ON)
fi

# Line tables are all a sanitizer report or a backtrace needs; full debug
# information made the build about a sixth slower (configure a Debug build of
# your own for a debugger).
# The sources are compiled sixteen to a unit: the headers are parsed once a
# unit instead of once a file, which makes the build several times faster (a
# name defined twice in the unnamed namespaces of one library or test suite
# stops it: give it a name of its file's own or share it).
cmake -S . -B "$BUILD_DIR" -G Ninja "${COMPILER_ARGS[@]}" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DFW_SANITIZE=ON -DFW_TESTS=ON -DFW_BENCH=ON \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16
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
  # (The web build installs what it lacks itself.)
  ./scripts/web-test.sh
else
  echo "test.sh: skipped the browser test: no /usr/bin/chromium (scripts/install-deps.sh --web installs it)"
fi

# The full run also fuzzes every untrusted input briefly (10 s each, clang
# only, with the test build's targets) and soaks the autoplay under the
# sanitizers; scripts/fuzz.sh and scripts/soak.sh run longer.
if [ $# -eq 0 ]; then
  FW_FUZZ_BUILD_DIR=$BUILD_DIR ./scripts/fuzz.sh "${FW_FUZZ_SECONDS:-10}"
  ./scripts/soak.sh 900 300
fi
