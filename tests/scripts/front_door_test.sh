#!/usr/bin/env bash
# What a new user meets first: every ./run.sh example of the README works as
# written (with the executables of this build, from another working folder,
# with no display), and an installed game finds its own assets.
# Usage: front_door_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1 build=$2
bin=$build/app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# Outputs are searched through here-strings: with pipefail, `echo | grep -q`
# fails when grep stops reading at its first match and echo is cut off.
# Mesa's software GL, loaded and unloaded with the window, leaves allocations
# the leak checker cannot name; the window tests pin it, a plain run cannot.
# Leaks of the game itself are checked by the suites and the soak.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A player's machine without a desktop: no display, a home of its own.
clean_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XAUTHORITY
  HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" FW_RUN_BIN_DIR="$bin")

# The README's examples: lines of its sh blocks that run ./run.sh, with
# leading VAR=value settings or xvfb-run, comments cut off.
mapfile -t examples < <(awk '/^```sh/{on=1; next} /^```/{on=0} on' "$src/README.md" |
  sed 's/[[:space:]]*#.*$//' | grep -E '(^|[[:space:]])\./run\.sh([[:space:]]|$)')
[ ${#examples[@]} -ge 3 ] || fail "expected the README to show ./run.sh examples, found ${#examples[@]}"

n=0
for line in "${examples[@]}"; do
  n=$((n + 1))
  dir="$work/ex$n"
  mkdir -p "$dir"
  read -r -a words <<<"$line"
  cmd=()
  for w in "${words[@]}"; do
    case "$w" in
      ./run.sh) cmd+=("$src/run.sh") ;;
      xvfb-run) cmd+=(xvfb-run -a) ;;  # -a: a free display, tests run side by side
      *) cmd+=("$w") ;;
    esac
  done
  if [ "${cmd[0]}" != xvfb-run ]; then cmd=(env "${cmd[@]}"); fi
  # The page is served until stopped; scripts/web-test.sh builds and plays it.
  case " $line " in *" --web "*)
    echo "skip (serves the page until stopped): $line"
    continue
    ;;
  esac
  if ! command -v xvfb-run >/dev/null && [ "${words[0]}" = xvfb-run ]; then
    echo "skip (no xvfb-run): $line"
    continue
  fi
  start=$(date +%s%N)
  out=$(cd "$dir" && timeout 600 "${clean_env[@]}" "${cmd[@]}" 2>&1)
  status=$?
  took=$((($(date +%s%N) - start) / 1000000))
  echo "== $line  (exit $status, $took ms)"
  echo "$out" | tail -n 12
  [ "$status" -eq 0 ] || fail "'$line' exited $status"
  for ((i = 0; i < ${#words[@]}; i++)); do
    if [ "${words[$i]}" = --screenshot ]; then
      shot=${words[$((i + 1))]}
      [ -s "$dir/$shot" ] || fail "'$line' saved no $shot in the folder it was run from"
    fi
  done
  case "$line" in
    *--help*) grep -q -- "--level" <<<"$out" || fail "'$line' does not show the game's flags" ;;
    *--validate* | *--prove*) ;;
    *--screenshot* | *xvfb-run* | *SDL_VIDEODRIVER=*) grep -q "saved" <<<"$out" || fail "'$line' saved no picture" ;;
    *) grep -q "levels completed" <<<"$out" || fail "'$line' printed no summary" ;;
  esac
done

# run.sh's help says what the script does and shows the programs' flags.
out=$(cd "$work" && "${clean_env[@]}" "$src/run.sh" --help 2>&1)
[ $? -eq 0 ] && grep -q "run.sh's own flags" <<<"$out" && grep -q -- "--level" <<<"$out" &&
  grep -q -- "--autoplay" <<<"$out" && grep -q -- "--screenshot" <<<"$out" ||
  fail "./run.sh --help should explain run.sh and list both programs' flags: $out"

# run.sh's own refusals say what to do instead.
out=$(cd "$work" && "${clean_env[@]}" "$src/run.sh" --width 300 2>&1)
[ $? -eq 2 ] && grep -q -- "--frames 240 --screenshot shot.png" <<<"$out" ||
  fail "a window flag without a display should say how to get a picture: $out"

# Installed under a prefix, the game runs from any folder on its own assets.
prefix="$work/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "cmake --install failed"
else
  for f in bin/fuseworks-sim share/fuseworks/assets/settings.json; do
    [ -e "$prefix/$f" ] || fail "the install has no $f"
  done
  mkdir -p "$work/elsewhere"
  out=$(cd "$work/elsewhere" && "$prefix/bin/fuseworks-sim" --frames 30 2>&1) || fail "installed simulator: $out"
  if [ -x "$bin/fuseworks" ]; then
    [ -x "$prefix/bin/fuseworks" ] || fail "the install has no bin/fuseworks"
    out=$(cd "$work/elsewhere" && SDL_VIDEODRIVER=offscreen "$prefix/bin/fuseworks" --frames 3 --width 90 \
      --height 160 --data-dir "$work/d" --screenshot w.png 2>&1) || fail "installed window: $out"
    [ -s "$work/elsewhere/w.png" ] || fail "the installed window saved no picture"
  fi
  # It reads the installed copy, not the source tree it was built from.
  echo '{ broken' >"$prefix/share/fuseworks/assets/settings.json"
  out=$(cd "$work/elsewhere" && "$prefix/bin/fuseworks-sim" --frames 1 2>&1)
  [ $? -eq 3 ] && grep -q "$prefix/share/fuseworks/assets/settings.json" <<<"$out" ||
    fail "the installed simulator did not read its own assets: $out"
fi

[ "$failures" -eq 0 ] && echo "front door: all good" || echo "front door: $failures failure(s)"
exit $((failures > 0))
