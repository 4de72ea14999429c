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

fail() {
  echo "FAIL ($case_name): $*" >&2
  # What the program said before the failure is often the reason for it.
  for said in "$show"/stderr*; do
    [ -s "$said" ] && { echo "--- ${said##*/}:"; cat "$said"; } >&2
  done
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

# Waits up to $2 seconds for process $1 to end and checks that it ended with status $3
# (default 0).
expect_exit_zero() {
  local waited=0
  while kill -0 "$1" 2>/dev/null; do
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -gt $(($2 * 20)) ] && fail "still running after $2 s"
  done
  wait "$1"
  local status=$?
  [ "$status" -eq "${3:-0}" ] || fail "exit status $status, not ${3:-0}"
}

# The exit status a signal must give: a daemon's SIGTERM is a normal end, a user's
# interrupt or hang-up the shell's 128 + its number.
status_for() {
  case "$1" in TERM) echo 0 ;; INT) echo 130 ;; HUP) echo 129 ;; esac
}

# Sends signal $1 to the running program, which must end within 3 s, saying nothing,
# with the status of its own orderly end: killed by the signal, it would give 128 + n for
# SIGTERM too. (The X server takes the window and its hidden cursor away with the program
# anyway, so the cursor's return is checked by the shell's tests of the same path.)
expect_signal_end() {
  kill -s "$1" "$pid"
  expect_exit_zero "$pid" 3 "$(status_for "$1")"
  pid=""
  [ -s "$show/stderr" ] && fail "SIG$1 gave the message: $(cat "$show/stderr")"
}

# Runs "${@:2}" with no display to reach and checks that it ends at once with status 1 and
# the one line "$1: cannot open a display (REASON)" on stderr.
expect_no_display() {
  local name=$1
  shift
  local started=$EPOCHREALTIME
  timeout 10 "$@" >"$show/stdout" 2>"$show/stderr"
  local status=$?
  local ms=$(( (${EPOCHREALTIME/./} - ${started/./}) / 1000 ))
  [ "$status" -eq 1 ] || fail "'$*' ended with status $status, not 1: $(cat "$show/stderr")"
  # A bound that tells giving up at once from running on; the machine may be busy.
  [ "$ms" -le 5000 ] || fail "'$*' took $ms ms to give up"
  [ "$(wc -l < "$show/stderr")" -eq 1 ] || fail "'$*' wrote more than one line: $(cat "$show/stderr")"
  grep -qE "^$name: cannot open a display \(.+\)$" "$show/stderr" ||
    fail "'$*' wrote: $(cat "$show/stderr")"
}

# A copy of the saver in $show with an archive beside it: the slide list "SECONDS" and then
# the named pictures, made here as one-colour pictures NAME:WIDTHxHEIGHT:RRGGBB.
make_show() {
  local seconds=$1; shift
  cp "$bin/corvessa" "$show/corvessa"
  mkdir -p "$show/pictures"
  printf '%s\r\n' "$seconds" > "$show/pictures/list.dat"
  local names=(list.dat)
  for picture in "$@"; do
    IFS=: read -r name size colour <<< "$picture"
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
    expect_exit_zero "$pid" 3
    ;;
  saver-click)
    make_show 7
    "$show/corvessa" /s & pid=$!
    check_saver_window
    xdotool click 1
    expect_exit_zero "$pid" 3
    ;;
  saver-move)
    make_show 7
    "$show/corvessa" /s & pid=$!
    check_saver_window
    xdotool mousemove 100 100
    sleep 0.1
    xdotool mousemove_relative 3 3
    expect_exit_zero "$pid" 3
    ;;
  saver-move-over-slide|saver-move-over-logo)
    # The pointer rests on a slide that covers the screen, or on the logo, when the show
    # starts; moving the mouse ends the show all the same.
    make_show 7 big.bmp:800x600:ff0000
    case "$case_name" in
      saver-move-over-slide) xdotool mousemove 400 300 ;;
      *) xdotool mousemove 400 585 ;;
    esac
    "$show/corvessa" /s & pid=$!
    "$probe" wait corvessa 10 >/dev/null || fail "no saver window appeared"
    wait_colour 0 0 800 500 ff0000 5
    xdotool mousemove_relative 30 30
    sleep 0.2
    xdotool mousemove_relative 30 30
    expect_exit_zero "$pid" 3
    ;;
  saver-click-logo)
    make_show 7
    "$show/corvessa" /s & pid=$!
    check_saver_window
    xdotool mousemove 400 585 click 1
    expect_exit_zero "$pid" 3
    ;;
  saver-wheel)
    make_show 7 big.bmp:800x600:ff0000
    "$show/corvessa" /s & pid=$!
    "$probe" wait corvessa 10 >/dev/null || fail "no saver window appeared"
    wait_colour 0 0 800 500 ff0000 5
    xdotool click 5
    expect_exit_zero "$pid" 3
    ;;
  saver-key-after-box)
    # The second slide cannot be shown: its box is closed with Return, and a key then ends
    # the show, which the window system must deliver to the saver's window again.
    make_show 1 red.bmp:200x100:ff0000 broken.png:10x10:00ff00
    "$show/corvessa" /s & pid=$!
    "$probe" wait corvessa 10 >/dev/null || fail "no saver window appeared"
    "$probe" wait "=SCRNSAVE Corvessa" 10 >/dev/null || fail "no error box appeared"
    sleep 0.3
    xdotool key Return
    for _ in $(seq 30); do "$probe" wait "=SCRNSAVE Corvessa" 0.1 >/dev/null || break; sleep 0.1; done
    "$probe" wait "=SCRNSAVE Corvessa" 0.1 >/dev/null && fail "Return did not close the box"
    kill -0 "$pid" 2>/dev/null || fail "closing the box ended the show"
    xdotool key space
    expect_exit_zero "$pid" 3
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
    expect_exit_zero "$pid" 3
    [ -f "$CORVESSA_DRIVES/c/sstemp/red.bmp" ] && [ -f "$CORVESSA_DRIVES/c/sstemp/list.dat" ] \
      || fail "the unpacked files did not stay in the cache"
    ;;
  saver-no-archive)
    cp "$bin/corvessa" "$show/corvessa"
    timeout 10 "$show/corvessa" /s 2>"$show/stderr" || fail "without an archive the saver did not end with status 0"
    [ "$(cat "$show/stderr")" = "corvessa: no show beside the program ($show/corvessa.pak: no such file)" ] ||
      fail "without an archive the saver said: $(cat "$show/stderr")"
    ;;
  saver-long-name)
    # A slide list line of 4 KiB names a slide that cannot be opened: its error box comes up
    # within the screen, where the window system refuses a box as wide as the line.
    make_show 1 red.bmp:10x10:ff0000
    printf '%s.bmp\r\n' "$(head -c 4092 /dev/zero | tr '\0' n)" >> "$show/pictures/list.dat"
    (cd "$show/pictures" && "$bin/corvessa-pak" create "$show/corvessa.pak" list.dat red.bmp >/dev/null) \
      || fail "cannot pack the show"
    "$show/corvessa" /s 2>"$show/stderr" & pid=$!
    box=$("$probe" wait "=SCRNSAVE Corvessa" 10) || fail "no error box appeared: $(cat "$show/stderr")"
    # The name's lines fill four fifths of the screen's width (not the one short line of a
    # box saying that the window could not be made), and the box stands within the screen.
    read -r x y w h <<< "$("$probe" geometry "$box")"
    [ "$w" -gt 600 ] && [ "$w" -le 640 ] && [ "$h" -gt 300 ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
      [ $((x + w)) -le 800 ] && [ $((y + h)) -le 600 ] || fail "the box stands at $x $y $w $h"
    "$probe" close "$box"
    expect_signal_end TERM
    ;;
  saver-sigterm|saver-sigint|saver-sighup)
    make_show 7
    # A shell starts a background job with SIGINT ignored, and an ignored signal stays so.
    env --default-signal=INT "$show/corvessa" /s 2>"$show/stderr" & pid=$!
    check_saver_window
    signal=${case_name#saver-sig}
    expect_signal_end "${signal^^}"
    cmp -s "$CORVESSA_DRIVES/c/sstemp/list.dat" "$show/pictures/list.dat" ||
      fail "the unpacked files did not stay in the cache, whole"
    ;;
  saver-ignored-signals)
    # As nohup leaves it: signals ignored at the start stay ignored, and SIGTERM still ends it.
    make_show 7
    env --ignore-signal=INT,HUP "$show/corvessa" /s 2>"$show/stderr" & pid=$!
    check_saver_window
    kill -s INT "$pid"
    kill -s HUP "$pid"
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "an ignored signal ended the show"
    expect_signal_end TERM
    ;;
  about-sigterm|about-sigint|about-sighup)
    env --default-signal=INT "$bin/corvessa" /c 2>"$show/stderr" & pid=$!
    "$probe" wait "=Informazioni su..." 10 >/dev/null || fail "no about window appeared"
    signal=${case_name#about-sig}
    expect_signal_end "${signal^^}"
    ;;
  no-display)
    # Nothing listens at :99999 (or no X display is named at all), and the Wayland server is
    # looked for in an empty folder: SDL's choice of driver and x11 named in the environment
    # must all fail at once.
    make_show 7
    runtime="$show/runtime"
    mkdir -m 700 "$runtime"
    convert -size 4x4 xc:red "$show/red.gif" || fail "cannot make a GIF"
    for driver in "" x11 no-DISPLAY; do
      no_display=(env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER "XDG_RUNTIME_DIR=$runtime")
      case "$driver" in
        x11) no_display+=(DISPLAY=:99999 SDL_VIDEODRIVER=x11) ;;
        no-DISPLAY) no_display=(env -u DISPLAY "${no_display[@]:1}") ;;
        *) no_display+=(DISPLAY=:99999) ;;
      esac
      expect_no_display corvessa "${no_display[@]}" "$show/corvessa" /s
      expect_no_display corvessa "${no_display[@]}" "$show/corvessa" /c
      expect_no_display corvessa-gif "${no_display[@]}" "$bin/corvessa-gif" play "$show/red.gif"
    done
    [ -e "$CORVESSA_DRIVES/c" ] && fail "the saver touched the cache folder without a display"
    ;;
  xscreensaver)
    # The daemon's window of 400 x 300 at (200, 150): the show lies in it as on a screen of
    # that size, the slide of 100 x 60 lifted 40 above its centre, the logo at its bottom.
    make_show 7 red.bmp:100x60:ff0000
    # White around the daemon's window, where the show must not draw.
    "$probe" cover 0 0 800 600 100 & backdrop=$!
    sleep 0.3
    "$probe" lend 200 150 400 300 >"$show/lent" & daemon=$!
    trap 'kill $daemon $backdrop 2>/dev/null; rm -rf "$CORVESSA_DRIVES" "$show"' EXIT
    for _ in $(seq 50); do [ -s "$show/lent" ] && break; sleep 0.1; done
    read -r lent <"$show/lent" || fail "no window was lent"
    XSCREENSAVER_WINDOW=$lent "$show/corvessa" /s 2>"$show/stderr" & pid=$!
    wait_colour 350 230 100 60 ff0000 10
    [ "$("$probe" colour 200 150 400 80)" = "000000" ] || fail "the window is not black above the slide"
    [ "$("$probe" colour 271 369 258 81)" = "mixed" ] || fail "no logo at the bottom of the window"
    [ "$("$probe" colour 0 0 800 150)" = "ffffff" ] || fail "the show went beyond the window"
    "$probe" wait corvessa 0.5 >/dev/null && fail "the saver opened a window of its own"
    # A dialog of the daemon's over the slide goes away: the slide is drawn again.
    "$probe" cover 330 220 60 40 0.3
    wait_colour 350 230 100 60 ff0000 2
    # Input is the daemon's to judge: the show goes on.
    xdotool mousemove 300 200 sleep 0.1 mousemove_relative 5 5 key space click 1
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "input to the daemon's window ended the show"
    expect_signal_end TERM
    [ "$("$probe" viewable "$lent")" = "1" ] || fail "the daemon's window was taken away"
    # A window that is not there: one line and status 1, nothing opened.
    XSCREENSAVER_WINDOW=0x1 timeout 10 "$show/corvessa" /s 2>"$show/stderr"
    status=$?
    [ "$status" -eq 1 ] || fail "an id of no window ended with status $status"
    [ "$(cat "$show/stderr")" = "corvessa: XSCREENSAVER_WINDOW (0x1) names no window to draw in" ] ||
      fail "an id of no window gave: $(cat "$show/stderr")"
    ;;
  saver-copies)
    # As XScreenSaver runs them, one copy per monitor and one for its preview, each in a
    # window the daemon lends: two copies of one show and one of another, started together.
    make_show 1 red.bmp:100x60:ff0000 blue.gif:100x60:0000ff
    second="$show/second"
    mkdir -p "$second/pictures"
    cp "$bin/corvessa" "$second/corvessa"
    convert -size 100x60 xc:#00ff00 "$second/pictures/green.bmp" &&
      convert -size 100x60 xc:#ffff00 "$second/pictures/yellow.bmp" || fail "cannot make the second show"
    printf '1\r\ngreen.bmp\r\nyellow.bmp\r\n' > "$second/pictures/list.dat"
    (cd "$second/pictures" && "$bin/corvessa-pak" create "$second/corvessa.pak" list.dat green.bmp yellow.bmp \
      >/dev/null) || fail "cannot pack the second show"
    lenders=() pids=()
    trap 'kill "${pids[@]}" "${lenders[@]}" 2>/dev/null; rm -rf "$CORVESSA_DRIVES" "$show"' EXIT
    for x in 0 400; do
      for y in 0 300; do
        "$probe" lend "$x" "$y" 400 300 >"$show/lent-$x-$y" & lenders+=($!)
      done
    done
    for area in 0-0 400-0 0-300; do
      for _ in $(seq 50); do [ -s "$show/lent-$area" ] && break; sleep 0.1; done
      [ -s "$show/lent-$area" ] || fail "no window was lent at $area"
    done
    XSCREENSAVER_WINDOW=$(cat "$show/lent-0-0") "$show/corvessa" /s 2>"$show/stderr-1" & pids+=($!)
    XSCREENSAVER_WINDOW=$(cat "$show/lent-400-0") "$show/corvessa" /s 2>"$show/stderr-2" & pids+=($!)
    XSCREENSAVER_WINDOW=$(cat "$show/lent-0-300") "$second/corvessa" /s 2>"$show/stderr-3" & pids+=($!)
    # Each slide lies 40 above the middle of its window: (150, 80) inside it.
    wait_colour 150 80 100 60 ff0000 10
    wait_colour 550 80 100 60 ff0000 10
    wait_colour 150 380 100 60 00ff00 10
    # And each goes on to its next slide, from its own files.
    # (A slide stays a second; on a busy machine a look at the screen may take a while.)
    wait_colour 150 80 100 60 0000ff 10
    wait_colour 550 80 100 60 0000ff 10
    wait_colour 150 380 100 60 ffff00 10
    wait_colour 150 80 100 60 ff0000 10
    for n in 0 1 2; do
      kill -0 "${pids[$n]}" 2>/dev/null || fail "copy $((n + 1)) ended: $(cat "$show/stderr-$((n + 1))")"
      kill -s TERM "${pids[$n]}"
      expect_exit_zero "${pids[$n]}" 3
    done
    pids=()
    cat "$show"/stderr-* | grep -q . && fail "a copy complained: $(cat "$show"/stderr-*)"
    cmp -s "$CORVESSA_DRIVES/c/sstemp/list.dat" "$show/pictures/list.dat" ||
      cmp -s "$CORVESSA_DRIVES/c/sstemp/list.dat" "$second/pictures/list.dat" ||
      fail "the cache folder does not hold a whole show"
    ;;
  saver-signal-while-unpacking)
    # A large show; SIGINT comes as soon as the first picture is out of the archive. The
    # saver stops unpacking at once and ends as SIGINT ends a show: status 130, every file
    # it left in the cache whole, no part of the one it was writing.
    make_show 7
    mkdir -p "$show/big"
    names=(list.dat)
    printf '7\r\n' >"$show/big/list.dat"
    for i in $(seq -w 1 60); do
      head -c 2000000 /dev/urandom >"$show/big/p$i.bmp"
      printf 'p%s.bmp\r\n' "$i" >>"$show/big/list.dat"
      names+=("p$i.bmp")
    done
    (cd "$show/big" && "$bin/corvessa-pak" create "$show/corvessa.pak" "${names[@]}" >/dev/null) ||
      fail "cannot pack the large show"
    cache="$CORVESSA_DRIVES/c/sstemp"
    env --default-signal=INT "$show/corvessa" /s 2>"$show/stderr" & pid=$!
    for _ in $(seq 400); do [ -e "$cache/list.dat" ] && break; sleep 0.005; done
    [ -e "$cache/list.dat" ] || fail "nothing came out of the archive"
    kill -s INT "$pid"
    started=$EPOCHREALTIME
    expect_exit_zero "$pid" 3 130
    pid=""
    ms=$(( (${EPOCHREALTIME/./} - ${started/./}) / 1000 ))
    [ "$ms" -le 1000 ] || fail "it took $ms ms to end"
    [ -s "$show/stderr" ] && fail "it said: $(cat "$show/stderr")"
    out=0
    for name in "${names[@]}"; do
      [ -e "$cache/$name" ] || continue
      out=$((out + 1))
      cmp -s "$cache/$name" "$show/big/$name" || fail "$name was left in part"
    done
    [ "$out" -lt "${#names[@]}" ] || fail "the whole archive came out after the signal"
    ;;
  saver-signal-at-start)
    # SIGTERM as soon as the program hears signals at all, before its display, its cache
    # folder or its window: a normal end, never the default end's 143 or a signal lost.
    make_show 7
    for _ in 1 2 3; do
      "$show/corvessa" /s 2>"$show/stderr" & pid=$!
      caught=0
      for _ in $(seq 2000); do
        mask=$(awk '/^SigCgt/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        [ -n "$mask" ] && [ $((0x$mask & (1 << 14))) -ne 0 ] && { caught=1; break; }
      done
      [ "$caught" -eq 1 ] || fail "SIGTERM was never caught"
      kill -s TERM "$pid"
      expect_exit_zero "$pid" 5 0
      pid=""
      [ -s "$show/stderr" ] && fail "it said: $(cat "$show/stderr")"
    done
    ;;
  saver-archive-fifo)
    # An archive that is a named pipe: nothing ever writes to it, and the saver must not wait.
    cp "$bin/corvessa" "$show/corvessa"
    mkfifo "$show/corvessa.pak"
    timeout 10 "$show/corvessa" /s 2>"$show/stderr"
    status=$?
    [ "$status" -eq 0 ] || fail "status $status with a named pipe for an archive"
    grep -q "^corvessa: the show beside the program cannot be unpacked ($show/corvessa.pak: Unable to open file" \
      "$show/stderr" || fail "it said: $(cat "$show/stderr")"
    ;;
  saver-full-disk)
    # The cache on a file system of 2 MiB and a show of 3 MB: the unpacking fails, the
    # saver says why and ends as without a show. Needs a tmpfs of its own (root).
    make_show 7 a.bmp:1000x1000:ff0000 b.bmp:1000x1000:00ff00 c.bmp:1000x1000:0000ff
    small="$show/small"
    mkdir -p "$small"
    if ! mount -t tmpfs -o size=2m tmpfs "$small" 2>/dev/null; then echo "skipped: cannot mount a tmpfs"; exit 77; fi
    trap 'umount "$small" 2>/dev/null; rm -rf "$CORVESSA_DRIVES" "$show"' EXIT
    CORVESSA_DRIVES="$small" timeout 10 "$show/corvessa" /s 2>"$show/stderr"
    status=$?
    [ "$status" -eq 0 ] || fail "status $status on a full disk"
    grep -qE "^corvessa: the show beside the program cannot be unpacked \(.*: File \([0-9]+\) is corrupt: no space left on device\)$" \
      "$show/stderr" || fail "it said: $(cat "$show/stderr")"
    ;;
  saver-lost-display|about-lost-display|gif-play-lost-display)
    # The X server goes away under the program: it says so and ends within a second.
    make_show 7
    convert -size 40x40 xc:red "$show/red.gif" || fail "cannot make a GIF"
    case "$case_name" in
      saver-*) "$show/corvessa" /s 2>"$show/stderr" & pid=$!; what=corvessa ;;
      about-*) "$bin/corvessa" /c 2>"$show/stderr" & pid=$!; what="=Informazioni su..." ;;
      *) "$bin/corvessa-gif" play "$show/red.gif" 2>"$show/stderr" & pid=$!; what=corvessa-gif ;;
    esac
    "$probe" wait "$what" 10 >/dev/null || fail "no window appeared"
    sleep 0.3
    kill -s KILL "$CORVESSA_XVFB_PID"
    started=$EPOCHREALTIME
    expect_exit_zero "$pid" 5 1
    pid=""
    ms=$(( (${EPOCHREALTIME/./} - ${started/./}) / 1000 ))
    [ "$ms" -le 1500 ] || fail "it took $ms ms to end"
    name=corvessa
    [ "$case_name" = gif-play-lost-display ] && name=corvessa-gif
    [ "$(wc -l < "$show/stderr")" -eq 1 ] || fail "not one line: $(cat "$show/stderr")"
    grep -qE "^$name: lost the display \(.+\)$" "$show/stderr" || fail "it said: $(cat "$show/stderr")"
    ;;
  about)
    "$bin/corvessa" /c & pid=$!
    win=$("$probe" wait "=Informazioni su..." 10) || fail "no about window appeared"
    sleep 0.3
    [ "$("$probe" geometry "$win")" = "203 213 393 174" ] || fail "window at $("$probe" geometry "$win")"
    "$probe" close "$win"
    expect_exit_zero "$pid" 3
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "ok ($case_name)"
