#!/usr/bin/env bash
# The browser test: builds the page if needed (into build-web/, reusing what
# is built; a first build here is unoptimised, which compiles quicker) and
# plays it in Debian's headless Chromium through Playwright
# (tests/web/page_test.mjs). Screenshots land in build-web/shots/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${FW_WEB_BUILD_DIR:-$here/build-web}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  export FW_WEB_BUILD_TYPE=${FW_WEB_BUILD_TYPE:-Debug}
else
  # Keep whatever the folder was configured as.
  FW_WEB_BUILD_TYPE=${FW_WEB_BUILD_TYPE:-$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD_DIR/CMakeCache.txt")}
  export FW_WEB_BUILD_TYPE
fi
"$here/scripts/build-web.sh" >"$BUILD_DIR.log" 2>&1 || { tail -40 "$BUILD_DIR.log"; echo "web-test: the web build failed (log: $BUILD_DIR.log)" >&2; exit 1; }
tail -6 "$BUILD_DIR.log"
node "$here/tests/web/page_test.mjs" "$BUILD_DIR/app"
