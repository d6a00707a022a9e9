#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (Emscripten from Debian's
# packages): build-web/app/ then holds index.html, fuseworks.js,
# fuseworks.wasm and fuseworks.data (the assets and fonts), and
# build-web/sizes.txt the download's sizes, raw and compressed.
# FW_WEB_BUILD_TYPE=Debug builds without optimisations (compiles in about 60 %
# of the time; the page boots in about 6 s instead of 2 on a software GL; the test
# run uses it when no build is there yet); Release by default.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${FW_WEB_BUILD_DIR:-$here/build-web}
TYPE=${FW_WEB_BUILD_TYPE:-Release}
JOBS=${FW_JOBS:-$(nproc)}

"$here/scripts/install-deps.sh" --web
# Debian's emcc runs its JavaScript tools with the system's node; a node from
# elsewhere finds Debian's acorn only through NODE_PATH.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
# Emscripten builds the system libraries it lacks into its cache; Debian's is
# writable only by root, so anyone else gets a copy of their own.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$here/.cache/emscripten
  if [ ! -d "$EM_CACHE/sysroot" ]; then
    mkdir -p "$EM_CACHE"
    cp -r /usr/share/emscripten/cache/. "$EM_CACHE/"
  fi
fi

case "$TYPE" in
  Release) flags="-O2" ;;
  Debug) flags="-O0" ;;
  *) echo "build-web.sh: FW_WEB_BUILD_TYPE is Release or Debug, not '$TYPE'" >&2; exit 2 ;;
esac
mkdir -p "$BUILD_DIR"
emcmake cmake -S "$here" -B "$BUILD_DIR" -G Ninja -DFW_WEB=ON -DCMAKE_BUILD_TYPE="$TYPE" \
  -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_C_FLAGS_RELEASE="$flags" \
  -DCMAKE_CXX_FLAGS_DEBUG="$flags" -DCMAKE_C_FLAGS_DEBUG="$flags" \
  -DCMAKE_CXX_FLAGS="-fwasm-exceptions" -DCMAKE_C_FLAGS="" \
  -DCMAKE_EXE_LINKER_FLAGS="-fwasm-exceptions $flags" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >"$BUILD_DIR/configure.log" 2>&1 ||
  { cat "$BUILD_DIR/configure.log"; echo "build-web.sh: configuring failed" >&2; exit 1; }
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuseworks-web

# What a player downloads: each file as served and as gzip would send it
# (measured again only when a file changed: compressing takes seconds).
out="$BUILD_DIR/app"
files=(index.html fuseworks.js fuseworks.wasm fuseworks.data)
stale=0
[ -f "$BUILD_DIR/sizes.txt" ] || stale=1
for f in "${files[@]}"; do [ "$out/$f" -nt "$BUILD_DIR/sizes.txt" ] && stale=1; done
if [ "$stale" = 1 ]; then
  {
    printf '%-16s %12s %12s\n' file bytes gzip
    for f in "${files[@]}"; do
      printf '%-16s %12d %12d\n' "$f" "$(stat -c %s "$out/$f")" "$(gzip -9 -c "$out/$f" | wc -c)"
    done
  } >"$BUILD_DIR/sizes.txt.new"
  mv "$BUILD_DIR/sizes.txt.new" "$BUILD_DIR/sizes.txt"
fi
cat "$BUILD_DIR/sizes.txt"
echo "build-web.sh: the page is in $out"
