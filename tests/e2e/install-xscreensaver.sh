#!/usr/bin/env bash
# scripts/install-xscreensaver on a temporary HOME: Corvessa joins the user's list of
# savers once, everything else in the file stays as it was, and a second run changes nothing.
#   install-xscreensaver.sh SOURCE_DIR
set -uo pipefail
script="$1/scripts/install-xscreensaver"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (install-xscreensaver, $case_name): $*" >&2; exit 1; }

mkdir -p "$work/bin" "$work/odd dir"
printf '#!/bin/sh\n' >"$work/bin/corvessa"
cp "$work/bin/corvessa" "$work/odd dir/corvessa"
chmod +x "$work/bin/corvessa" "$work/odd dir/corvessa"
# XScreenSaver's own defaults, as its app-defaults file gives them.
cat >"$work/defaults" <<'EOF'
*mode:			random
*programs:							      \
				maze -root				    \n\
  GL: 				superquadrics -root			    \n\
-				xflame -root				    \n
*pointerPollTime:	0:00:05
EOF

# Runs the script with HOME=$work/home and PATH holding only $work/bin and the system's.
install() {
  HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" XSCREENSAVER_APP_DEFAULTS="$work/defaults" "$script" "$@" \
    >"$work/out" 2>&1
}

# Installs twice (with the arguments given) and checks that the second run left the file alone.
install_twice() {
  install "$@" || fail "the first run failed: $(cat "$work/out")"
  cp "$work/home/.xscreensaver" "$work/after-first"
  install "$@" || fail "the second run failed: $(cat "$work/out")"
  cmp -s "$work/home/.xscreensaver" "$work/after-first" || fail "the second run changed the file: $(diff "$work/after-first" "$work/home/.xscreensaver")"
}

# Fails unless the file is exactly the lines given.
expect_file() {
  printf '%s\n' "$@" >"$work/expected"
  diff "$work/expected" "$work/home/.xscreensaver" >"$work/diff" || fail "unexpected file: $(cat "$work/diff")"
}

entry='  "Corvessa"  '"$work"'/bin/corvessa /s \n\'

case_name="no settings yet"
rm -rf "$work/home"; mkdir "$work/home"
install_twice
expect_file "programs:							      \\" "$entry" \
  '				maze -root				    \n\' \
  '  GL: 				superquadrics -root			    \n\' \
  '-				xflame -root				    \n'

case_name="settings of the user's own"
rm -rf "$work/home"; mkdir "$work/home"
cat >"$work/home/.xscreensaver" <<'EOF'
# XScreenSaver Preferences File
timeout:	0:10:00
programs:								      \
				attraction -root			    \n\
-				bsod -root				    \n\

pointerPollTime:	0:00:05
EOF
chmod 600 "$work/home/.xscreensaver"
install_twice
expect_file '# XScreenSaver Preferences File' 'timeout:	0:10:00' "programs:								      \\" "$entry" \
  '				attraction -root			    \n\' '-				bsod -root				    \n\' '' \
  'pointerPollTime:	0:00:05'
[ "$(stat -c %a "$work/home/.xscreensaver")" = 600 ] || fail "the file's mode changed"

case_name="a list on one line"
rm -rf "$work/home"; mkdir "$work/home"
printf 'mode: one\nprograms: maze -root\nselected: 0\n' >"$work/home/.xscreensaver"
install_twice
expect_file 'mode: one' "programs:	\\" "$entry" '  maze -root' 'selected: 0'

case_name="settings without a list"
rm -rf "$work/home"; mkdir "$work/home"
printf 'timeout:\t0:05:00' >"$work/home/.xscreensaver"
install_twice
expect_file 'timeout:	0:05:00' '' "programs:							      \\" "$entry" \
  '				maze -root				    \n\' \
  '  GL: 				superquadrics -root			    \n\' \
  '-				xflame -root				    \n'

case_name="a path with a space, named"
rm -rf "$work/home"; mkdir "$work/home"
printf 'programs: \\\n  maze -root \\n\\\n\n' >"$work/home/.xscreensaver"
install_twice "$work/odd dir/corvessa"
expect_file 'programs: \' "  \"Corvessa\"  '$work/odd dir/corvessa' /s \\n\\" '  maze -root \n\' ''

case_name="no corvessa anywhere"
rm -rf "$work/home"; mkdir "$work/home"
rm "$work/bin/corvessa"
install && fail "it ran without a corvessa"
grep -q "no corvessa on PATH" "$work/out" || fail "it said: $(cat "$work/out")"
[ -e "$work/home/.xscreensaver" ] && fail "it wrote a file without a corvessa"

echo "ok (install-xscreensaver)"
