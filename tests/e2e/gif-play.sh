#!/usr/bin/env bash
# corvessa-gif play on the X server in $DISPLAY (see scripts/with-xvfb): a three-frame
# animation of solid red, green and blue, 300 ms a frame, centred in a larger window, must
# come on the screen frame after frame in that order, the whole picture at once, on black
# that stays black when the window is shown again; and a key must end the play. With
# "signal", SIGTERM ends it instead, as it ends a show.
#   gif-play.sh BIN_DIR [signal]
set -uo pipefail
bin=$1
mode=${2:-key}
probe="$bin/x11probe"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL (gif-play): $*" >&2; cat "$work/stderr" >&2 2>/dev/null; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

command -v convert >/dev/null || fail "ImageMagick's convert is needed to make the animation"
convert -size 120x90 -delay 30 xc:'#ff0000' xc:'#00ff00' xc:'#0000ff' -loop 0 "$work/colours.gif" ||
  fail "cannot make the animation"

"$bin/corvessa-gif" play "$work/colours.gif" --center --size 200x150 2>"$work/stderr" & pid=$!
win=$("$probe" wait corvessa-gif 10) || fail "no player window appeared"
read -r left top width height <<<"$("$probe" geometry "$win")"
[ "$width $height" = "200 150" ] || fail "window of $width x $height, not 200 x 150"

# Waits up to 2 s for the player to end, which it must do with status 0.
expect_exit_zero() {
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "still playing 2 s after $1"
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
  echo "ok (gif-play $mode)"
  exit 0
}

if [ "$mode" = signal ]; then
  sleep 0.5
  kill -TERM "$pid"
  expect_exit_zero SIGTERM
fi

# The picture's place in the window, and the black margins around it.
x=$((left + 40)) y=$((top + 30)) w=120 h=90
margins_black() {
  for strip in "$left $top 200 30" "$left $((top + 120)) 200 30" "$left $top 40 150" "$((left + 160)) $top 40 150"; do
    # shellcheck disable=SC2086
    [ "$("$probe" colour $strip)" = "000000" ] || return 1
  done
}

# The picture's colour as often as the probe can read it, for 4 s. Before the first present
# the window may show anything; from then on only whole frames may show, each followed by
# the next. A change is judged only where the samples around it lie less than a frame
# apart, since a slower sampling may miss a frame on a busy machine.
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
frame_ms=300
declare -A next=([ff0000]=00ff00 [00ff00]=0000ff [0000ff]=ff0000)
previous="" previous_at=0 judged=0 shown=""
end=$(($(now_ms) + 4000))
while [ "$(now_ms)" -lt "$end" ]; do
  colour=$("$probe" colour "$x" "$y" "$w" "$h")
  at=$(now_ms)
  if [ -z "$previous" ]; then
    [ -n "${next[$colour]:-}" ] || continue
  else
    [ -n "${next[$colour]:-}" ] || fail "showed $colour, which is no frame of the picture"
    if [ "$colour" != "$previous" ] && [ $((at - previous_at)) -lt $frame_ms ]; then
      [ "${next[$previous]}" = "$colour" ] || fail "$colour came right after $previous"
      judged=$((judged + 1))
    fi
  fi
  [ "$colour" = "$previous" ] || shown+=" $colour"
  previous=$colour previous_at=$at
done
echo "shown:$shown"
[ "$judged" -ge 6 ] || fail "only $judged changes of frame seen in 4 s of 300 ms frames"

margins_black || fail "the margins around the picture are not black"
# Showing the window again exposes all of it: every part must be presented anew.
# There is no window manager to give the focus back, so the script does.
xdotool windowunmap --sync "$win" windowmap --sync "$win" windowfocus --sync "$win"
sleep 0.5
margins_black || fail "the margins are not black after the window was shown again"
[[ $("$probe" colour "$x" "$y" "$w" "$h") =~ ^(ff0000|00ff00|0000ff)$ ]] ||
  fail "no whole frame after the window was shown again"

xdotool mousemove $((x + w / 2)) $((y + h / 2)) key space
expect_exit_zero "a key"
