#!/usr/bin/env bash
# corvessa-pak render against the real saver on the X server in $DISPLAY (an 800 x 600 one,
# see scripts/with-xvfb): each slide's PNG must hold the very pixels of the saver's screen
# while it shows that slide.
#   render-on-display.sh BIN_DIR
set -uo pipefail
bin=$1
export CORVESSA_DRIVES="$(mktemp -d)"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$CORVESSA_DRIVES" "$work"' EXIT

fail() { echo "FAIL (render-on-display): $*" >&2; exit 1; }

# Slides that differ in size, shape and kind; the second and third overhang or nearly fill
# the screen, the first leaves the logo its black band.
mkdir -p "$work/pictures" "$work/show"
convert -size 300x200 xc:'#cc2020' -fill '#20cc20' -draw 'rectangle 20,20 120,90' "BMP3:$work/pictures/1.bmp" ||
  fail "convert could not make the pictures"
convert -size 120x90 xc:'#2040e0' "$work/pictures/2.gif"
convert -size 900x500 gradient:'#ffff00-#004080' -quality 95 "$work/pictures/3.jpg"
"$bin/corvessa-pak" create --show "$work/pictures" "$work/show/corvessa.pak" --interval 1 ||
  fail "create failed"
"$bin/corvessa-pak" render "$work/show/corvessa.pak" --screen 800x600 --out "$work/look" >/dev/null ||
  fail "render failed"
cp "$bin/corvessa" "$work/show/corvessa"

# The screen as a PNG of plain RGB, as render writes it.
shoot() { import -window root -depth 8 "PNG24:$1" 2>/dev/null; }
# The number of pixels in which two pictures differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

"$work/show/corvessa" /s & pid=$!
# Each slide is caught while it is up: the saver moves on every second, so the screen is
# taken until it matches or the slide after it has had its turn too.
for n in 1 2 3; do
  expected="$work/look/slide-00$n.png"
  [ -f "$expected" ] || fail "render wrote no $expected"
  matched=""
  for _ in $(seq 60); do
    shoot "$work/screen.png" || fail "no screenshot"
    if [ "$(differing "$work/screen.png" "$expected")" = "0" ]; then matched=yes; break; fi
    sleep 0.1
  done
  if [ -z "$matched" ]; then
    cp "$work/screen.png" "/tmp/render-on-display-screen-$n.png"
    cp "$expected" "/tmp/render-on-display-render-$n.png"
    fail "the saver's screen never matched slide $n (last shot in /tmp/render-on-display-screen-$n.png)"
  fi
done
kill -TERM "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "render matched the saver's screen on all three slides"
