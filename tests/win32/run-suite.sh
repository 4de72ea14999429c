#!/usr/bin/env bash
# Runs one Windows test program under Wine in the run's prefix (wine-prefix.sh), with no
# display: each of its test suites in a process of its own, as CTest gives each case of the
# Linux suites a process of its own, so that no suite inherits the window system's state of
# another. Extra arguments (a --gtest_filter) go to every run.
#   run-suite.sh PREFIX PROGRAM [ARGS...]
set -uo pipefail
prefix=$1
program=$2
shift 2
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export CORVESSA_TEST_DRIVES="z:$prefix/test-drives"
unset DISPLAY
# One server for the whole run: left to itself it ends a moment after each program, and a
# program started in that moment loses it halfway ("wine client error: recvmsg").
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null' EXIT

skip=""
for arg in "$@"; do
  case "$arg" in --gtest_filter=-*) skip=${arg#--gtest_filter=-} ;; esac
done
suites=$("$wine" "$program" --gtest_list_tests | tr -d '\r' | grep -v '^ ' | sed 's/\.$//; s/ .*//')
[ -n "$suites" ] || { echo "no test suites in $program" >&2; exit 1; }
passed=0
failed=()
for suite in $suites; do
  if "$wine" "$program" --gtest_filter="$suite.*${skip:+-$skip}" --gtest_brief=1; then
    passed=$((passed + 1))
  else
    failed+=("$suite")
  fi
done
[ ${#failed[@]} -eq 0 ] || echo "failed suites: ${failed[*]}"
echo "suites: $passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
