#!/usr/bin/env bash
# One end-to-end scenario of the real program on the X server in $DISPLAY (see
# scripts/with-xvfb, which gives each scenario an 800 x 600 server of its own).
#   scenario.sh CASE BIN_DIR
set -uo pipefail
case_name=$1
bin=$2
probe="$bin/x11probe"
export CORVESSA_DRIVES="$(mktemp -d)"
trap 'rm -rf "$CORVESSA_DRIVES"' EXIT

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

check_saver_window() {
  win=$("$probe" wait corvessa 10) || fail "no saver window appeared"
  sleep 0.5
  [ "$("$probe" geometry "$win")" = "0 0 800 600" ] || fail "window at $("$probe" geometry "$win")"
  [ "$("$probe" above "$win")" = "1" ] || fail "window does not stay on top"
  [ "$("$probe" cursor-hidden)" = "1" ] || fail "cursor is visible"
  [ "$("$probe" colour 0 0 800 600)" = "000000" ] || fail "screen is not all black"
}

case "$case_name" in
  no-switch)
    for arg in /a -s s /S2 /c:1234 "/p 1234" ""; do
      # shellcheck disable=SC2086
      env -u DISPLAY timeout 5 "$bin/corvessa" $arg || fail "'$arg' did not exit 0 at once"
    done
    ;;
  saver-key)
    "$bin/corvessa" /s & pid=$!
    check_saver_window
    xdotool key space
    expect_exit_zero "$pid" 1
    ;;
  saver-click)
    "$bin/corvessa" /s & pid=$!
    check_saver_window
    xdotool click 1
    expect_exit_zero "$pid" 1
    ;;
  saver-move)
    "$bin/corvessa" /s & pid=$!
    check_saver_window
    xdotool mousemove_relative 3 3
    sleep 0.1
    xdotool mousemove_relative 3 3
    expect_exit_zero "$pid" 1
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
