#!/usr/bin/env bash
# Runs one Windows test program under Wine in the run's prefix (wine-prefix.sh), with no
# display, and ends the prefix's server with it.
#   run-suite.sh PREFIX PROGRAM [ARGS...]
set -uo pipefail
prefix=$1
shift
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export CORVESSA_TEST_DRIVES="z:$prefix/test-drives"
env -u DISPLAY "$wine" "$@"
status=$?
"$wineserver" -w
exit $status
