#!/usr/bin/env bash
# Builds the game (Release) and runs it: the window when there is a display,
# otherwise a short headless session played by the bot. Its own flags are
# --help and --headless; every other flag goes to the program it runs, and
# the values given win over the defaults it adds. See ./run.sh --help.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

BUILD_DIR=${FW_RUN_BUILD_DIR:-$here/build-release}
# FW_RUN_BIN_DIR: use the executables already built there (the tests do);
# nothing is installed or built.
BIN_DIR=${FW_RUN_BIN_DIR:-$BUILD_DIR/app}

say() { echo "run.sh: $*"; }

show_help=0 headless=0 web=0
args=()
for a in "$@"; do
  case "$a" in
    --help | -h) show_help=1 ;;
    --headless) headless=1 ;;
    --web) web=1 ;;
    *) args+=("$a") ;;
  esac
done

# The game on a web page: builds it (build-web/) and serves it on loopback.
if [ "$web" = 1 ] && [ "$show_help" = 0 ]; then
  port=8080
  set -- ${args[@]+"${args[@]}"}
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) port=${2:?--port needs a number}; shift 2 ;;
      --port=*) port=${1#--port=}; shift ;;
      *) say "--web takes only --port N, not '$1'"; exit 2 ;;
    esac
  done
  "$here/scripts/build-web.sh"
  say "open the address below in a browser (a phone on this machine, or a desktop browser's phone view)"
  exec python3 "$here/scripts/serve-web.py" --dir "${FW_WEB_BUILD_DIR:-$here/build-web}/app" --port "$port"
fi

# Whether the user gave any of these flags (as "--flag" or "--flag=value").
given() {
  local a f
  for a in ${args[@]+"${args[@]}"}; do
    for f in "$@"; do
      if [ "$a" = "$f" ] || [ "${a%%=*}" = "$f" ]; then return 0; fi
    done
  done
  return 1
}

build() {
  if [ -n "${FW_RUN_BIN_DIR:-}" ]; then return; fi
  "$here/scripts/install-deps.sh"
  if [ ! -x "$BIN_DIR/fuseworks-sim" ]; then
    say "building the game in $BUILD_DIR (a first build takes about 4 minutes on 4 cores, 6 on 2)"
  fi
  local log="$BUILD_DIR/configure.log"
  mkdir -p "$BUILD_DIR"
  if ! cmake -S "$here" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFW_TESTS=OFF >"$log" 2>&1; then
    cat "$log"
    say "configuring the build failed (log above, kept in $log)"
    exit 1
  fi
  # Ninja's progress lines say nothing a player needs; errors still show.
  cmake --build "$BUILD_DIR" -j "$(nproc)" -- --quiet | { grep -v '^ninja: no work to do\.$' || true; }
}

has_display() {
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ]
}

# A display nobody looks at: SDL's offscreen or dummy driver, or an X server
# run by xvfb-run or Xvfb.
virtual_display() {
  case "${SDL_VIDEODRIVER:-}" in offscreen | dummy) return 0 ;; esac
  [ -n "${WAYLAND_DISPLAY:-}" ] && return 1
  [ -n "${DISPLAY:-}" ] || return 1
  case "${XAUTHORITY:-}" in */xvfb-run.*) return 0 ;; esac
  local number=${DISPLAY#*:}
  number=${number%%.*}
  local f cmd
  for f in /proc/[0-9]*/cmdline; do
    cmd=$(tr '\0' ' ' <"$f" 2>/dev/null) || continue
    case "$cmd" in Xvfb\ *:"$number"\ * | */Xvfb\ *:"$number"\ *) return 0 ;; esac
  done
  return 1
}

if [ "$show_help" = 1 ]; then
  cat <<'EOF'
Usage: ./run.sh [--headless] [FLAGS...]

Builds the game (Release, in build-release/) and runs it:
  - with a display: the game in a window (build-release/app/fuseworks);
  - without one, or with --headless: the game without a window
    (build-release/app/fuseworks-sim), the bot playing 60 s of game time
    and a short summary printed after.
Under a display nobody can see (xvfb-run, SDL_VIDEODRIVER=offscreen) the
window plays 4 s and saves a screenshot, unless --frames or --seconds say
how long to run. Flags only the window knows (--screenshot, --width, ...)
choose the window; with --screenshot and no display it draws offscreen.
Flags only the simulator knows (--autoplay, --validate, --report, ...)
choose the simulator. Every flag below goes to the program; yours win over
the defaults run.sh adds (--autoplay --seconds 60 for the simulator).

Examples:
  ./run.sh                          play (window), or a headless session
  ./run.sh --seconds 30             play 30 seconds, then stop
  ./run.sh --level 17 --frames 240 --screenshot s.png
                                    a picture of level 17 after 4 s
  ./run.sh --headless --validate    check every data file

run.sh's own flags:
  --help        this text, then the flags of both programs
  --headless    run the simulator even when there is a display
  --web         build the game for the browser (build-web/) and serve it on
                http://127.0.0.1:8080/ (--port N for another port)
EOF
  build >&2
  echo
  echo "The window (fuseworks):"
  "$BIN_DIR/fuseworks" --help || true
  echo
  echo "Without a window (fuseworks-sim):"
  "$BIN_DIR/fuseworks-sim" --help || true
  exit 0
fi

sim_only=(--autoplay --validate --report --events-out --time-outs --clock-offset --prove)
window_only=(--screenshot --width --height --msaa --tap --preview --mute)

program=window
if [ "$headless" = 1 ] || given "${sim_only[@]}"; then
  program=sim
  if given "${window_only[@]}"; then
    say "these flags are for different programs: ${window_only[*]} are the window's," \
      "${sim_only[*]} the simulator's; run them separately"
    exit 2
  fi
elif ! has_display; then
  if given --screenshot; then
    # A picture needs no display: draw it offscreen.
    export SDL_VIDEODRIVER=offscreen
  elif given "${window_only[@]}"; then
    say "no display found, and ${window_only[*]} are flags of the window;" \
      "add --frames 240 --screenshot shot.png for a picture drawn offscreen, or run from a desktop session"
    exit 2
  else
    program=sim
  fi
fi

build

run_sim() {
  local extra=()
  if [ -z "${SDL_VIDEODRIVER:-}" ] && ! has_display && [ "$headless" = 0 ]; then
    say "no display found: the bot plays a short session without a window"
    say "(for the window: run from a desktop session; for a picture: ./run.sh --frames 240 --screenshot shot.png)"
  fi
  given --autoplay --validate || extra+=(--autoplay)
  given --frames --seconds --validate || extra+=(--seconds 60)
  exec "$BIN_DIR/fuseworks-sim" ${extra[@]+"${extra[@]}"} ${args[@]+"${args[@]}"}
}

if [ "$program" = sim ]; then run_sim; fi

extra=()
if virtual_display && ! given --frames --seconds; then
  shot="$PWD/shot.png"
  given --screenshot || extra+=(--screenshot "$shot")
  say "this display is virtual, so nobody can see the window: playing 4 s and saving a screenshot" \
    "$(given --screenshot || echo "to $shot ")(for longer: --frames 600, or --seconds S)"
  extra+=(--frames 240)
fi
status=0
"$BIN_DIR/fuseworks" ${extra[@]+"${extra[@]}"} ${args[@]+"${args[@]}"} || status=$?
# Exit code 4: no window or GL context could be made.
if [ "$status" -ne 4 ] || given "${window_only[@]}"; then exit "$status"; fi
say "the window could not be opened (above); playing without one instead"
headless=1
run_sim
