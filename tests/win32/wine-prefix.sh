#!/usr/bin/env bash
# Makes a fresh Wine prefix for one run of the Windows tests, quietly, and leaves no Wine
# process behind: each test starts the prefix's server again as it needs it.
#   wine-prefix.sh PREFIX
set -euo pipefail
prefix=$1
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
[ -d "$prefix" ] && { "$wineserver" -k 2>/dev/null || true; rm -rf "$prefix"; }
# No display: the prefix needs none, and a test's own virtual X server comes later.
env -u DISPLAY "$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
# Wine links the user's folders in the prefix (Desktop, Documents, Templates, ...) to the
# Unix home; a test that empties a folder of drive c: must never reach through them, so each
# becomes an empty folder of the prefix's own.
find "$prefix/drive_c/users" -type l | while read -r link; do
  rm -f "$link"
  mkdir -p "$link"
done
# The unit suites reach drive c: through a folder entry of this name (ScopedDrives.win32.cpp).
mkdir -p "$prefix/test-drives"
ln -sfn "$prefix/drive_c" "$prefix/test-drives/c"
[ -d "$prefix/drive_c/windows" ] || { echo "wineboot made no prefix in $prefix" >&2; exit 1; }
