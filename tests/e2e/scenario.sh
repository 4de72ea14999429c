#!/usr/bin/env bash
# One end-to-end scenario of the real program on the X server in $DISPLAY (see
# scripts/with-xvfb, which gives each scenario an 800 x 600 server of its own).
#   scenario.sh CASE BIN_DIR
set -uo pipefail
case_name=$1
bin=$2
probe="$bin/x11probe"
export CORVESSA_DRIVES="$(mktemp -d)"
show="$(mktemp -d)"
trap 'rm -rf "$CORVESSA_DRIVES" "$show"' EXIT

fail() { echo "FAIL ($case_name): $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# Waits up to $2 seconds for process $1 to end and checks that it ended with status 0.
expect_exit_zero() {
  local waited=0
  while kill -0 "$1" 2>/dev/null; do
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -gt $(($2 * 20)) ] && fail "still running after $2 s"
  done
  wait "$1"
  local status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# A copy of the saver in $show with an archive beside it: the slide list "SECONDS" and then
# the named pictures, made here as one-colour pictures NAME:WIDTHxHEIGHT:RRGGBB.
make_show() {
  local seconds=$1; shift
  cp "$bin/corvessa" "$show/corvessa"
  mkdir -p "$show/pictures"
  printf '%s\r\n' "$seconds" > "$show/pictures/list.dat"
  local names=(list.dat)
  for spec in "$@"; do
    IFS=: read -r name size colour <<< "$spec"
    convert -size "$size" "xc:#$colour" "$show/pictures/$name" || fail "cannot make $name"
    printf '%s\r\n' "$name" >> "$show/pictures/list.dat"
    names+=("$name")
  done
  (cd "$show/pictures" && "$bin/corvessa-pak" create "$show/corvessa.pak" "${names[@]}" >/dev/null) \
    || fail "cannot pack the show"
}

# Waits up to $6 seconds for the area $1..$4 to show the one colour $5.
wait_colour() {
  local waited=0
  until [ "$("$probe" colour "$1" "$2" "$3" "$4")" = "$5" ]; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -gt $(($6 * 10)) ] && fail "area $1 $2 $3 $4 shows $("$probe" colour "$1" "$2" "$3" "$4"), not $5"
  done
}

check_saver_window() {
  win=$("$probe" wait corvessa 10) || fail "no saver window appeared"
  sleep 0.5
  [ "$("$probe" geometry "$win")" = "0 0 800 600" ] || fail "window at $("$probe" geometry "$win")"
  [ "$("$probe" above "$win")" = "1" ] || fail "window does not stay on top"
  [ "$("$probe" cursor-hidden)" = "1" ] || fail "cursor is visible"
  # Black above the logo, which lies at the bottom edge.
  [ "$("$probe" colour 0 0 800 519)" = "000000" ] || fail "screen is not black above the logo"
  [ "$("$probe" colour 271 519 258 81)" = "mixed" ] || fail "no logo"
}

case "$case_name" in
  no-switch)
    for arg in /a -s s /S2 /c:1234 "/p 1234" ""; do
      # shellcheck disable=SC2086
      env -u DISPLAY timeout 5 "$bin/corvessa" $arg || fail "'$arg' did not exit 0 at once"
    done
    ;;
  saver-key)
    make_show 7
    "$show/corvessa" /s & pid=$!
    check_saver_window
    xdotool key space
    expect_exit_zero "$pid" 1
    ;;
  saver-click)
    make_show 7
    "$show/corvessa" /s & pid=$!
    check_saver_window
    xdotool click 1
    expect_exit_zero "$pid" 1
    ;;
  saver-move)
    make_show 7
    "$show/corvessa" /s & pid=$!
    check_saver_window
    # Away from the middle, where the GIF slide's part takes the mouse's movements.
    xdotool mousemove 100 100
    sleep 0.1
    xdotool mousemove_relative 3 3
    expect_exit_zero "$pid" 1
    ;;
  saver-show)
    # A still slide of 200 x 100 lifted 40 above the centre, then a GIF slide of 100 x 50.
    make_show 2 red.bmp:200x100:ff0000 blue.gif:100x50:0000ff
    "$show/corvessa" /s & pid=$!
    "$probe" wait corvessa 10 >/dev/null || fail "no saver window appeared"
    wait_colour 300 210 200 100 ff0000 5
    [ "$("$probe" colour 0 0 800 205)" = "000000" ] || fail "the first slide is not alone above it"
    wait_colour 350 235 100 50 0000ff 5
    [ "$("$probe" colour 300 210 45 20)" = "000000" ] || fail "the first slide was not taken away"
    xdotool key space
    expect_exit_zero "$pid" 2
    [ -f "$CORVESSA_DRIVES/c/sstemp/red.bmp" ] && [ -f "$CORVESSA_DRIVES/c/sstemp/list.dat" ] \
      || fail "the unpacked files did not stay in the cache"
    ;;
  saver-no-archive)
    cp "$bin/corvessa" "$show/corvessa"
    timeout 10 "$show/corvessa" /s || fail "without an archive the saver did not end with status 0"
    ;;
  about)
    "$bin/corvessa" /c & pid=$!
    win=$("$probe" wait "=Informazioni su..." 10) || fail "no about window appeared"
    sleep 0.3
    [ "$("$probe" geometry "$win")" = "203 213 393 174" ] || fail "window at $("$probe" geometry "$win")"
    "$probe" close "$win"
    expect_exit_zero "$pid" 2
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "ok ($case_name)"
