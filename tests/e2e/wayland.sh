#!/usr/bin/env bash
# corvessa /s in a Wayland session: Weston, drawing its screen of 800 x 600 into a window of
# the X server in $DISPLAY (see scripts/with-xvfb), so that the screen can be read there,
# with its X server for X programs (XWayland) named in DISPLAY as a session names it. The
# saver must pick SDL's Wayland driver by itself, cover the whole screen, the desktop's
# panel too, and hide the pointer, which Weston draws itself; a key ends it with status 0.
# With "lost-display", Weston is killed under the show instead: the saver must end within a
# second with one line and status 1. With "monitors", Weston has two screens side by side
# (on an X server of 1600 x 600): the show runs on the first, the second is covered in
# black, and a move there ends the show. Skipped (77) without Weston or Xwayland.
#   wayland.sh BIN_DIR [key|lost-display|monitors]
set -uo pipefail
bin=$1
mode=${2:-key}
probe="$bin/x11probe"
command -v weston >/dev/null || { echo "skipped: no weston"; exit 77; }
command -v Xwayland >/dev/null || { echo "skipped: no Xwayland"; exit 77; }
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work/runtime" CORVESSA_DRIVES="$work/drives"
mkdir -m 700 "$XDG_RUNTIME_DIR"
x_display=$DISPLAY
# A saver whose compositor is gone may no longer answer SIGTERM: nothing of a failed run is
# left behind.
trap '[ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL (wayland): $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# One red slide of 100 x 60 beside a copy of the saver.
mkdir "$work/show" "$work/pictures"
cp "$bin/corvessa" "$work/show/corvessa"
convert -size 100x60 xc:#ff0000 "$work/pictures/red.bmp" || fail "cannot make the slide"
printf '7\r\nred.bmp\r\n' >"$work/pictures/list.dat"
(cd "$work/pictures" && "$bin/corvessa-pak" create "$work/show/corvessa.pak" list.dat red.bmp >/dev/null) ||
  fail "cannot pack the show"

# The pointer in the middle of the screen, below where the slide will be.
xdotool mousemove 400 320
outputs=1
[ "$mode" = monitors ] && outputs=2
weston --backend=x11-backend.so --use-pixman --width=800 --height=600 --output-count=$outputs \
  --socket=corvessa-test --idle-time=0 --xwayland >"$work/weston.log" 2>&1 & weston=$!
for _ in $(seq 150); do [ -S "$XDG_RUNTIME_DIR/corvessa-test" ] && break; sleep 0.2; done
[ -S "$XDG_RUNTIME_DIR/corvessa-test" ] || fail "Weston did not start: $(tail -3 "$work/weston.log")"
if [ "$mode" = monitors ]; then
  # Weston opens a window for each screen, all at the X server's top-left corner.
  for _ in $(seq 50); do
    second=$(xwininfo -root -tree | grep '"Weston Compositor - screen1"' | awk '{print $1}')
    [ -n "$second" ] && break
    sleep 0.1
  done
  [ -n "$second" ] || fail "Weston opened no second screen"
  xdotool windowmove --sync "$second" 800 0
  for _ in $(seq 100); do [ "$("$probe" colour 800 0 800 32)" = mixed ] && break; sleep 0.1; done
  [ "$("$probe" colour 800 0 800 32)" = mixed ] || fail "Weston shows no panel on its second screen"
fi
# Weston's own desktop: its panel along the top, its pointer.
for _ in $(seq 100); do [ "$("$probe" colour 0 0 800 32)" = mixed ] && break; sleep 0.1; done
[ "$("$probe" colour 0 0 800 32)" = mixed ] || fail "Weston shows no panel"
[ "$("$probe" colour 395 315 20 20)" = mixed ] || fail "Weston shows no pointer"

xwayland=$(grep -o "xserver listening on display :[0-9]*" "$work/weston.log" | grep -o ":[0-9]*$")
[ -n "$xwayland" ] || fail "Weston names no X display: $(tail -3 "$work/weston.log")"
# In sanitizer builds: SDL's Wayland driver leaves allocations of libdecor, libwayland and
# of libraries it has already unloaded at exit, in frames the leak checker cannot name. Our
# own code above the driver is the same as on X11, where the other scenarios check leaks.
env -u SDL_VIDEODRIVER XDG_SESSION_TYPE=wayland DISPLAY="$xwayland" WAYLAND_DISPLAY=corvessa-test \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$work/show/corvessa" /s 2>"$work/stderr" & pid=$!

waited=0
until [ "$("$probe" colour 350 230 100 60)" = ff0000 ]; do
  sleep 0.2
  waited=$((waited + 1))
  [ "$waited" -gt 100 ] && fail "no slide on the screen; stderr: $(cat "$work/stderr")"
done
[ "$("$probe" colour 0 0 800 229)" = 000000 ] || fail "the show does not cover the top of the screen"
[ "$("$probe" colour 271 519 258 81)" = mixed ] || fail "no logo at the bottom of the screen"
[ "$("$probe" colour 395 315 20 20)" = 000000 ] || fail "the pointer is not hidden"

if [ "$mode" = monitors ]; then
  for _ in $(seq 30); do [ "$("$probe" colour 800 0 800 600)" = 000000 ] && break; sleep 0.1; done
  [ "$("$probe" colour 800 0 800 600)" = 000000 ] || fail "the second screen is not covered in black"
  [ "$("$probe" colour 350 230 100 60)" = ff0000 ] || fail "the slide left the first screen"
  xdotool mousemove 1200 300
  sleep 0.3
  xdotool mousemove_relative 20 20
  for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running 2 s after a move on the second screen"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after a move; stderr: $(cat "$work/stderr")"
  echo "ok (wayland, two monitors)"
  exit 0
fi

if [ "$mode" = lost-display ]; then
  kill -9 "$weston"
  started=$EPOCHREALTIME
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "still running 2.5 s after the compositor went away"
  ms=$(( (${EPOCHREALTIME/./} - ${started/./}) / 1000 ))
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 1 ] || fail "exit status $status after the compositor went away; stderr: $(cat "$work/stderr")"
  [ "$ms" -le 1500 ] || fail "it took $ms ms to end"
  grep -qE "^corvessa: lost the display \(.+\)$" "$work/stderr" || fail "the saver said: $(cat "$work/stderr")"
  [ "$(grep -c "^corvessa:" "$work/stderr")" -eq 1 ] || fail "more than one line: $(cat "$work/stderr")"
  echo "ok (wayland, lost display)"
  exit 0
fi

DISPLAY=$x_display xdotool key space
for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 2 s after a key"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status after a key; stderr: $(cat "$work/stderr")"
# (Without its plugins libdecor, which SDL loads for Wayland, says so on stderr.)
grep -q "^corvessa:" "$work/stderr" && fail "the saver said: $(cat "$work/stderr")"
echo "ok (wayland)"
