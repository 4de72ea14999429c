#!/usr/bin/env bash
# One end-to-end scenario of corvessa.scr under Wine, on the X server in $DISPLAY (an
# 800 x 600 server of its own, from scripts/with-xvfb), in the run's Wine prefix.
#   scenario.sh CASE WINDOWS_BIN PREFIX LINUX_BIN SAMPLES
# The Linux build's x11probe reads the screen and the cursor; without it the scenario is
# skipped (77). Xvfb has no window manager, so the test gives the saver's X window the
# keyboard focus itself, as a desktop's window manager would.
set -uo pipefail
case_name=$1
winbin=$2
prefix=$3
linuxbin=$4
samples=$5
probe="$linuxbin/x11probe"
[ -x "$probe" ] || { echo "no x11probe in '$linuxbin': skipped"; exit 77; }
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
show="$(mktemp -d)"
cache="$prefix/drive_c/sstemp"
# One server for the scenario's many Wine programs (see tests/win32/run-suite.sh).
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null; rm -rf "$show"' EXIT

fail() { echo "FAIL ($case_name): $*" >&2; exit 1; }

# Waits up to $2 seconds for process $1 to end and checks its status, ${3:-0}.
expect_exit() {
  local waited=0
  while kill -0 "$1" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -gt $(($2 * 10)) ] && fail "still running after $2 s"
  done
  wait "$1"
  local status=$?
  [ "$status" -eq "${3:-0}" ] || fail "exit status $status, not ${3:-0}: $(cat "$show/stderr" 2>/dev/null)"
}

# corvessa.scr in $show beside corvessa.pak, packed by corvessa-pak.exe: the slide list
# "SECONDS" and then pictures NAME:WIDTHxHEIGHT:RRGGBB made here, or NAME=FILE copied.
make_show() {
  local seconds=$1; shift
  cp "$winbin/corvessa.scr" "$show/corvessa.scr"
  mkdir -p "$show/pictures"
  printf '%s\r\n' "$seconds" > "$show/pictures/list.dat"
  local names=(list.dat)
  for picture in "$@"; do
    if [[ $picture == *=* ]]; then
      cp "${picture#*=}" "$show/pictures/${picture%%=*}"
      names+=("${picture%%=*}")
    else
      IFS=: read -r name size colour <<< "$picture"
      convert -size "$size" "xc:#$colour" "$show/pictures/$name" || fail "cannot make $name"
      names+=("$name")
    fi
    printf '%s\r\n' "${names[-1]}" >> "$show/pictures/list.dat"
  done
  (cd "$show/pictures" && "$wine" "$winbin/corvessa-pak.exe" create 'z:'"$show/corvessa.pak" "${names[@]}" >/dev/null) ||
    fail "cannot pack the show"
  # Listed names that were not made are missing slides.
}

# Windows' view of the window with caption $1 (winprobe.exe info), without the console's CR.
window_info() {
  "$wine" "$winbin/winprobe.exe" info "$1" | tr -d '\r'
}

start_saver() {
  (cd "$show" && exec "$wine" ./corvessa.scr /s 2>"$show/stderr") & pid=$!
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

# The saver's window as Windows sees it: the whole screen, topmost; the cursor hidden; black
# above the logo, the logo at the bottom edge. Its X window then gets the keyboard focus.
check_saver_window() {
  win=$("$probe" wait corvessa.scr 20) || fail "no saver window appeared: $(cat "$show/stderr")"
  wait_colour 0 0 800 519 000000 10
  [ "$(window_info '')" = "0 0 800 600 1 0 0 0 0" ] ||
    fail "the window is not a topmost one over the screen: $(window_info '')"
  [ "$("$probe" cursor-hidden)" = "1" ] || fail "cursor is visible"
  [ "$("$probe" colour 271 519 258 81)" = "mixed" ] || fail "no logo"
  xdotool windowfocus --sync "$win" 2>/dev/null
}

case "$case_name" in
  show)
    # A still slide of 200 x 100 lifted 40 above the centre, then a GIF slide of 100 x 50.
    make_show 2 red.bmp:200x100:ff0000 blue.gif:100x50:0000ff
    xdotool mousemove 799 599
    start_saver
    "$probe" wait corvessa.scr 20 >/dev/null || fail "no saver window appeared: $(cat "$show/stderr")"
    wait_colour 300 210 200 100 ff0000 10
    [ "$("$probe" colour 0 0 800 205)" = "000000" ] || fail "the first slide is not alone above it"
    wait_colour 350 235 100 50 0000ff 5
    [ "$("$probe" colour 300 210 45 20)" = "000000" ] || fail "the first slide was not taken away"
    xdotool windowfocus --sync "$("$probe" wait corvessa.scr 1)" key space
    expect_exit "$pid" 10
    for f in list.dat red.bmp blue.gif; do
      [ -f "$cache/$f" ] || fail "c:\\sstemp\\$f is not in the prefix's cache folder"
    done
    ;;
  gif-play)
    # The saver's GIF slides keep their first frame, as the system has them; its GIF control
    # animates in corvessa-gif.exe play: red, green and blue, 300 ms a frame, must each come
    # on the screen in turn, handed from the control's timer thread to the window's, and a
    # key ends the play with status 0.
    convert -size 120x90 -delay 30 xc:'#ff0000' xc:'#00ff00' xc:'#0000ff' -loop 0 "$show/colours.gif" ||
      fail "cannot make the animation"
    xdotool mousemove 799 599
    (exec "$wine" "$winbin/corvessa-gif.exe" play "z:$show/colours.gif" --center --size 200x150 2>"$show/stderr") & pid=$!
    win=$("$probe" wait corvessa-gif.exe 20) || fail "no player window appeared: $(cat "$show/stderr")"
    read -r left top width height <<<"$("$probe" geometry "$win")"
    seen=""
    for _ in $(seq 100); do
      colour=$("$probe" colour $((left + 40 + (width - 200) / 2)) $((top + 30 + (height - 150) / 2)) 120 90)
      [[ $seen == *$colour* ]] || seen+=" $colour"
      [[ $seen == *ff0000* && $seen == *00ff00* && $seen == *0000ff* ]] && break
      sleep 0.05
    done
    [[ $seen == *ff0000* && $seen == *00ff00* && $seen == *0000ff* ]] || fail "the frames shown were:$seen"
    xdotool windowfocus --sync "$win" key space
    expect_exit "$pid" 10
    ;;
  key|click|move)
    make_show 7
    xdotool mousemove 400 300
    start_saver
    check_saver_window
    case "$case_name" in
      key) xdotool key space ;;
      click) xdotool click 1 ;;
      move) xdotool mousemove_relative 5 5; sleep 0.2; xdotool mousemove_relative 5 5 ;;
    esac
    expect_exit "$pid" 10
    [ -s "$show/stderr" ] && fail "it said: $(cat "$show/stderr")"
    ;;
  about)
    (exec "$wine" "$winbin/corvessa.scr" /c 2>"$show/stderr") & pid=$!
    win=$("$probe" wait "=Informazioni su..." 20) || fail "no about window appeared"
    # Centred on the 800 x 600 screen, a tool window that cannot be resized, minimised or
    # maximised, with a client area of 393 x 174.
    info=$(window_info 'Informazioni su...')
    [ "$info" = "203 213 393 174 0 1 0 0 0" ] || fail "the about window is $info"
    # The picture on the left, the six lines of text in the column to its right.
    sleep 1
    [ "$("$probe" colour 212 216 190 160)" = "mixed" ] || fail "no picture"
    for line in "220 223 154 30" "236 263 121 14" "252 288 88 14" "242 310 109 14" "215 333 162 14" "206 356 181 14"; do
      # shellcheck disable=SC2086
      [ "$("$probe" colour $line)" = "mixed" ] || fail "no text at $line"
    done
    [ "$("$probe" colour 409 213 187 6)" = "000000" ] || fail "the text column is not black above the name"
    "$probe" close "$win"
    expect_exit "$pid" 10
    ;;
  no-switch)
    for arg in /a -s s /S2 /c:1234 "/p 1234" ""; do
      # shellcheck disable=SC2086
      timeout 20 "$wine" "$winbin/corvessa.scr" $arg || fail "'$arg' did not exit 0"
      [ -z "$(window_info 'Informazioni su...' 2>/dev/null)" ] || fail "'$arg' opened a window"
    done
    ;;
  damaged-archive)
    # The same damaged archive beside the Linux saver and beside corvessa.scr: the same line
    # on stderr but for the path, status 0 and nothing on the screen.
    cp "$winbin/corvessa.scr" "$show/corvessa.scr"
    head -c 300 /dev/urandom > "$show/corvessa.pak"
    (cd "$show" && timeout 30 "$wine" ./corvessa.scr /s 2>"$show/stderr") || fail "the damaged archive did not end with status 0"
    windows=$(sed "s|Z:${show//\//\\\\}\\\\corvessa.pak|ARCHIVE|" "$show/stderr" | tr -d '\r')
    [ -x "$linuxbin/corvessa" ] || fail "no Linux saver in $linuxbin"
    cp "$linuxbin/corvessa" "$show/corvessa"
    CORVESSA_DRIVES="$show/drives" SDL_VIDEODRIVER=offscreen timeout 30 "$show/corvessa" /s 2>"$show/stderr-linux"
    linux=$(sed "s|$show/corvessa.pak|ARCHIVE|" "$show/stderr-linux")
    [ -n "$linux" ] && [ "$windows" = "$linux" ] || fail "Windows said '$windows', Linux said '$linux'"
    ;;
  missing-slide)
    # The slide list names a picture the archive lacks: the error box comes up over the
    # show with the program's title, Return closes it, and the show goes on until a key.
    make_show 1 red.bmp:200x100:ff0000
    printf 'missing.jpg\r\n' >> "$show/pictures/list.dat"
    (cd "$show/pictures" && "$wine" "$winbin/corvessa-pak.exe" create 'z:'"$show/corvessa.pak" list.dat red.bmp >/dev/null) ||
      fail "cannot pack the show"
    xdotool mousemove 799 599
    start_saver
    box=$("$probe" wait "=SCRNSAVE Corvessa" 20) || fail "no error box appeared: $(cat "$show/stderr")"
    "$wine" "$winbin/winprobe.exe" wait "SCRNSAVE Corvessa" 5 || fail "Windows sees no box"
    [ "$(window_info 'SCRNSAVE Corvessa' | cut -d' ' -f5)" = 1 ] ||
      fail "the box does not stay above the topmost show"
    xdotool windowfocus --sync "$box" key Return
    for _ in $(seq 50); do "$probe" wait "=SCRNSAVE Corvessa" 0.1 >/dev/null || break; sleep 0.1; done
    "$probe" wait "=SCRNSAVE Corvessa" 0.1 >/dev/null && fail "Return did not close the box"
    kill -0 "$pid" 2>/dev/null || fail "closing the box ended the show"
    xdotool windowfocus --sync "$("$probe" wait corvessa.scr 1)" key space
    expect_exit "$pid" 10
    ;;
  pak-orientation)
    # corvessa-pak.exe create --show reads a JPEG's EXIF orientation: a picture whose EXIF
    # data says it lies on its side is named in a warning, and goes in as it is.
    mkdir -p "$show/photos"
    python3 "$(dirname "$0")/with-side-orientation.py" "$samples/valley.jpg" "$show/photos/side.jpg" ||
      fail "cannot make the photo"
    cp "$samples/valley.jpg" "$show/photos/upright.jpg"
    env -u DISPLAY "$wine" "$winbin/corvessa-pak.exe" create --show "z:$show/photos" "z:$show/show.pak" 2>"$show/stderr" ||
      fail "create --show failed: $(cat "$show/stderr")"
    grep -q "side.jpg lies on its side: turn 90° clockwise" "$show/stderr" || fail "no warning: $(cat "$show/stderr")"
    grep -q "upright.jpg" "$show/stderr" && fail "a warning about an upright picture: $(cat "$show/stderr")"
    env -u DISPLAY "$wine" "$winbin/corvessa-pak.exe" list "z:$show/show.pak" | tr -d '\r' | grep -q '^side.jpg' ||
      fail "side.jpg is not in the show"
    ;;
  installer)
    # corvessa-setup.exe, silent: the saver and the demo show in the user's programs folder,
    # the saver the user's screen saver; the saver as the desktop would start it runs the
    # show; the uninstaller takes away the files and the setting.
    CORVESSA_WINDOWS_BUILD_DIR=$(dirname "$winbin") "$samples/../scripts/package-windows" >/dev/null ||
      fail "cannot make the installer"
    setup="$(dirname "$winbin")/package/corvessa-setup.exe"
    timeout 60 "$wine" "$setup" /S || fail "the silent install failed"
    dir="$prefix/drive_c/users/$(whoami)/AppData/Local/Programs/Corvessa"
    for f in corvessa.scr corvessa.pak uninstall.exe; do [ -s "$dir/$f" ] || fail "no $f in $dir"; done
    setting() { "$wine" reg query 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
    saver=$(setting)
    [ -n "$saver" ] || fail "SCRNSAVE.EXE is not set"
    [ "$("$wine" winepath.exe -u "$saver" 2>/dev/null | tr -d '\r')" -ef "$dir/corvessa.scr" ] ||
      fail "SCRNSAVE.EXE names $saver, not the installed saver"
    xdotool mousemove 799 599
    ("$wine" "$saver" /s 2>"$show/stderr") & pid=$!
    win=$("$probe" wait corvessa.scr 20) || fail "the installed saver showed no window: $(cat "$show/stderr")"
    # The demo's first slide, valley.jpg, stands centred 40 above the middle.
    for _ in $(seq 100); do [ "$("$probe" colour 390 250 20 20)" != 000000 ] && break; sleep 0.1; done
    [ "$("$probe" colour 390 250 20 20)" != 000000 ] || fail "the installed saver shows no slide"
    xdotool windowfocus --sync "$win" key space
    expect_exit "$pid" 10
    "$wine" "$dir/uninstall.exe" /S || fail "the uninstaller failed"
    # The uninstaller goes on from a copy of itself in the temporary folder.
    for _ in $(seq 100); do [ -e "$dir" ] || break; sleep 0.2; done
    [ -e "$dir" ] && fail "the uninstaller left $(ls "$dir")"
    [ -z "$(setting)" ] || fail "the uninstaller left SCRNSAVE.EXE as $(setting)"
    ;;
  *)
    fail "no such scenario"
    ;;
esac
exit 0
