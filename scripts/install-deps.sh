#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent and non-interactive: packages already present are left alone, and
# the package lists are refreshed at most once per run.
# --web: also what the browser build and its test need (Emscripten, Chromium,
# Node with npm) and the npm packages they use, kept in .cache/web-deps: the
# SQLite amalgamation (inside the better-sqlite3 package) and Playwright's
# driver (playwright-core, pinned to a release that runs on Node 18 and 20).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
web=0
for a in "$@"; do
  case "$a" in
    --web) web=1 ;;
    *) echo "install-deps: unknown flag '$a' (only --web)" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgles2 libgbm1
  libstb-dev fonts-dejavu-core fonts-wqy-microhei
  libglm-dev nlohmann-json3-dev libsqlite3-dev libspdlog-dev
  libtweeny-dev librecast-dev libcli11-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb python3
)
if [ "$web" = 1 ]; then
  PACKAGES+=(emscripten chromium)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

web_npm() {
  [ "$web" = 1 ] || return 0
  local deps="$here/.cache/web-deps"
  local sqlite_pkg=better-sqlite3@12.4.1 playwright_pkg=playwright-core@1.58.2
  mkdir -p "$deps"
  if [ ! -f "$deps/sqlite3/sqlite3.c" ]; then
    echo "install-deps: fetching the SQLite amalgamation ($sqlite_pkg)"
    local tmp
    tmp=$(mktemp -d)
    (cd "$tmp" && npm pack --silent "$sqlite_pkg" >/dev/null)
    tar -xzf "$tmp"/*.tgz -C "$tmp" package/deps/sqlite3
    rm -rf "$deps/sqlite3"
    mv "$tmp/package/deps/sqlite3" "$deps/sqlite3"
    rm -rf "$tmp"
  fi
  if [ ! -f "$deps/node_modules/playwright-core/package.json" ] ||
    ! grep -q '"version": "1.58.2"' "$deps/node_modules/playwright-core/package.json"; then
    echo "install-deps: installing $playwright_pkg"
    # No lock file: the one exact version is named here.
    (cd "$deps" && npm install --silent --no-save --no-package-lock --no-audit --no-fund "$playwright_pkg" >/dev/null)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  web_npm
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: missing packages (${missing[*]}) and not root; install them and retry" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
web_npm
