#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default 600 s, every target)
# A crash, leak or sanitizer report fails the run; the input that caused it is
# kept as crash-* under the logs folder. Without clang the run is skipped.
# FW_FUZZ_BUILD_DIR (build-fuzz) and FW_JOBS set the build folder and how many
# build jobs and targets run at once.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-600}
shift || true
BUILD_DIR=${FW_FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${FW_JOBS:-$(nproc)}
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(fuzz_user_record fuzz_preferences_db fuzz_config fuzz_scene fuzz_settings fuzz_remote_config)

CXX_FUZZ=""
for c in clang++-14 clang++; do
  if command -v "$c" >/dev/null 2>&1; then CXX_FUZZ=$c; break; fi
done
if [ -z "$CXX_FUZZ" ]; then
  echo "fuzz: clang is not installed; the fuzz targets are skipped"
  exit 0
fi

# A folder that already builds the fuzz targets (./test.sh's sanitized build)
# is used as it is; otherwise a build of their own, optimised.
if ! grep -q "^FW_FUZZ:BOOL=ON$" "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER="$CXX_FUZZ" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DFW_FUZZ=ON -DFW_TESTS=OFF -DFW_BENCH=OFF -DFW_WINDOW=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${TARGETS[@]}" fuseworks-sim

# Seeds: the public JSON parser suite and the shipped data, rebuilt each run;
# what the fuzzer finds on top accumulates in the corpus folders.
SEEDS=$BUILD_DIR/fuzz-seeds
CORPUS=$BUILD_DIR/fuzz-corpus
LOGS=$BUILD_DIR/fuzz-logs
rm -rf "$SEEDS"
mkdir -p "$SEEDS" "$CORPUS" "$LOGS"
JSON_SUITE=tests/data/json-test-suite/test_parsing

# A preferences database of a short played session (with its "User" record).
SESSION=$(mktemp -d)
trap 'rm -rf "$SESSION"' EXIT
ASAN_OPTIONS=detect_leaks=0 "$BUILD_DIR/app/fuseworks-sim" --autoplay --seconds 60 --seed 1 \
  --data-dir "$SESSION/data" >/dev/null 2>&1 || true

python3 - "$SEEDS" "$JSON_SUITE" "$SESSION/data/preferences.db" <<'PY'
import glob, os, sqlite3, sys
seeds, suite, session_db = sys.argv[1:]
suite_files = sorted(glob.glob(os.path.join(suite, "*.json")))

def put(target, name, data):
    d = os.path.join(seeds, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)

def read(path):
    with open(path, "rb") as f:
        return f.read()

rows = []
if os.path.exists(session_db):
    con = sqlite3.connect(session_db)
    rows = con.execute("SELECT key, type, value FROM preferences").fetchall()
    con.close()
    put("fuzz_preferences_db", "session.db", read(session_db))
user = next((v for k, t, v in rows if k == "User"), None)
if user is not None:
    put("fuzz_user_record", "session-user.json", user.encode())
# A small database (512-byte pages) holding one value of each type.
small = os.path.join(seeds, "small.db")
con = sqlite3.connect(small)
con.execute("PRAGMA page_size=512")
con.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")
con.executemany("INSERT INTO preferences VALUES (?, ?, ?)",
                [("tutorial", 1, 1), ("PlayerOverallProgress", 1, 7), ("volume", 2, 0.5),
                 ("User", 3, user or '{"Items": [], "FailsCount": 0}')])
con.commit()
con.close()
put("fuzz_preferences_db", "small.db", read(small))
os.remove(small)

tables = ["levels.json", "config.json", "game_config.json", "level_bombs.json",
          "max_rank_bombs.json", "soft_money.json", "multipliers.json", "gifts.json",
          "workshop.json", "cash_machine.json", "coefficients.json"]  # the target's order
for i, t in enumerate(tables):
    put("fuzz_config", "shipped-" + t, bytes([i]) + read(os.path.join("assets/config", t)))
for path in sorted(glob.glob("assets/templates/**/*.json", recursive=True)):
    put("fuzz_scene", "template-" + path.replace("/", "_"), b"\0" + read(path))
for path in sorted(glob.glob("assets/scenes/*.json")):
    put("fuzz_scene", "scene-" + os.path.basename(path), b"\1" + read(path))
put("fuzz_settings", "shipped-settings.json", read("assets/settings.json"))
for n, path in enumerate(suite_files):
    data, name = read(path), "suite-" + os.path.basename(path)
    put("fuzz_user_record", name, data)
    put("fuzz_settings", name, data)
    put("fuzz_config", name, bytes([n % len(tables)]) + data)
    put("fuzz_scene", name, bytes([n % 2]) + data)
PY

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local target=$1 log=$LOGS/$1.log
  mkdir -p "$CORPUS/$target" "$SEEDS/$target"
  local rc=0
  timeout $((SECONDS_EACH + 120)) "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" \
    -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$LOGS/crash-$target-" \
    "$CORPUS/$target" "$SEEDS/$target" >"$log" 2>&1 || rc=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$rc" -eq 0 ]; then
    echo "fuzz: $target: ${execs:-?} runs in ${SECONDS_EACH} s, no crash"
  else
    echo "fuzz: $target FAILED (exit $rc) after ${execs:-?} runs; see $log"
    grep -m 5 -E "ERROR: |runtime error|SUMMARY|Test unit written" "$log" || tail -20 "$log"
  fi
  return "$rc"
}
export -f run_one
export BUILD_DIR SECONDS_EACH CORPUS SEEDS LOGS

# The targets run side by side, as many at once as there are jobs.
printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}'
