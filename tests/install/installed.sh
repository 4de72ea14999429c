#!/usr/bin/env bash
# installed.sh CASE CMAKE BUILD_DIR SAMPLES_DIR VERSION: installs the build into a scratch
# DESTDIR under the prefix /usr, as the Debian package does, and checks one side of the result.
#   tree        every file in its place, links relative and landing on the right files
#   man-pages   each page renders without a warning, has the sections a reader looks for and
#               names the project's version
#   programs    the installed corvessa-pak reads the installed demo show, and the installed
#               saver, started through bin/, finds that show beside its real file
#   package     the Debian package CPack makes of the build carries the licence and the
#               changelog, and lintian finds no error in it (its warnings are printed)
set -euo pipefail
case_name=$1 cmake=$2 build=$3 samples=$4 version=$5

scratch="$(mktemp -d "${TMPDIR:-/tmp}/corvessa-install.XXXXXX")"
saver_pid=""
cleanup() {
  if [ -n "$saver_pid" ]; then kill -TERM "$saver_pid" 2>/dev/null || true; wait "$saver_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root="$scratch/root"
DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
usr="$root/usr"
pages=(corvessa corvessa-pak corvessa-gif)

check_tree() {
  for program in corvessa-pak corvessa-gif; do
    [ -f "$usr/bin/$program" ] && [ ! -L "$usr/bin/$program" ] && [ -x "$usr/bin/$program" ] ||
      fail "bin/$program is not an executable file"
  done
  [ -f "$usr/libexec/corvessa/corvessa" ] && [ -x "$usr/libexec/corvessa/corvessa" ] ||
    fail "libexec/corvessa/corvessa is not an executable file"
  [ -f "$usr/share/corvessa/corvessa.pak" ] && [ ! -L "$usr/share/corvessa/corvessa.pak" ] ||
    fail "share/corvessa/corvessa.pak is not a file"
  # Links must resolve inside the installed tree, wherever that tree is put.
  local link target
  for link in bin/corvessa libexec/corvessa/corvessa.pak; do
    [ -L "$usr/$link" ] || fail "$link is not a symbolic link"
    target="$(readlink "$usr/$link")"
    case "$target" in /*) fail "$link points to the absolute path $target" ;; esac
  done
  [ "$(readlink -f "$usr/bin/corvessa")" = "$(readlink -f "$usr/libexec/corvessa/corvessa")" ] ||
    fail "bin/corvessa does not lead to libexec/corvessa/corvessa"
  [ "$(readlink -f "$usr/libexec/corvessa/corvessa.pak")" = "$(readlink -f "$usr/share/corvessa/corvessa.pak")" ] ||
    fail "libexec/corvessa/corvessa.pak does not lead to the demo show"
  for page in "${pages[@]}"; do
    gzip -t "$usr/share/man/man1/$page.1.gz" 2>/dev/null || fail "share/man/man1/$page.1.gz is not a gzip file"
  done
  # Nothing else: a stray file would be packed and installed on every machine.
  local expected actual
  expected="$(printf '%s\n' bin/corvessa bin/corvessa-gif bin/corvessa-pak libexec/corvessa/corvessa \
    libexec/corvessa/corvessa.pak share/corvessa/corvessa.pak \
    share/doc/corvessa/changelog.gz share/doc/corvessa/copyright \
    share/man/man1/corvessa.1.gz share/man/man1/corvessa-gif.1.gz share/man/man1/corvessa-pak.1.gz | sort)"
  actual="$(cd "$usr" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)"
  [ "$expected" = "$actual" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$actual") | tr '\n' ' ')"
}

check_man_pages() {
  local page file sections heading
  for page in "${pages[@]}"; do
    file="$usr/share/man/man1/$page.1.gz"
    # -ww turns on every warning; -z formats without output, so stderr holds only warnings.
    zcat "$file" | groff -man -ww -z 2>"$scratch/groff.err" || fail "groff failed on $page(1)"
    [ ! -s "$scratch/groff.err" ] || fail "$page(1) warns: $(cat "$scratch/groff.err")"
    MANWIDTH=80 man --warnings -l "$file" >"$scratch/page.txt" 2>"$scratch/man.err" || fail "man failed on $page(1)"
    [ ! -s "$scratch/man.err" ] || fail "man warns on $page(1): $(cat "$scratch/man.err")"
    sections="$(grep -E '^[A-Z][A-Z ]+$' "$scratch/page.txt")"
    for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
      grep -qx "$heading" <<<"$sections" || fail "$page(1) has no $heading section"
    done
    grep -A1 -x NAME "$scratch/page.txt" | grep -q "^ *$page - " || fail "$page(1) does not name $page"
    # The footer: the version the build was configured with, then the date and the page.
    tail -n 1 "$scratch/page.txt" | grep -q "^Corvessa $version " ||
      fail "$page(1) does not end with Corvessa $version: $(tail -n 1 "$scratch/page.txt")"
  done
}

check_programs() {
  "$usr/bin/corvessa-pak" --help >/dev/null || fail "corvessa-pak --help failed"
  # The demo show holds the slide list and exactly the pictures it names.
  local expected listed
  expected="$( (echo list.dat; tail -n +2 "$samples/list.dat" | tr -d '\r' | grep .) | sort)"
  listed="$("$usr/bin/corvessa-pak" list "$usr/share/corvessa/corvessa.pak" | cut -f1 | sort)" ||
    fail "corvessa-pak list failed on the demo show"
  [ "$expected" = "$listed" ] || fail "the demo show holds $(echo $listed), not $(echo $expected)"
  "$usr/bin/corvessa-pak" test "$usr/share/corvessa/corvessa.pak" >/dev/null || fail "the demo show is damaged"

  # The saver unpacks its show before the first slide; its cache folder shows it found one.
  local cache="$scratch/drives/c/sstemp"
  SDL_VIDEODRIVER=offscreen CORVESSA_DRIVES="$scratch/drives" "$usr/bin/corvessa" /s \
    >"$scratch/saver.out" 2>&1 &
  saver_pid=$!
  for _ in $(seq 200); do
    [ -f "$cache/list.dat" ] && break
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.1
  done
  cmp -s "$cache/list.dat" "$samples/list.dat" ||
    fail "the installed saver did not unpack the demo show: $(cat "$scratch/saver.out")"
  for picture in $(tail -n +2 "$samples/list.dat" | tr -d '\r'); do
    cmp -s "$cache/$picture" "$samples/$picture" || fail "the saver's copy of $picture differs from samples/"
  done
}

check_package() {
  command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps installs it)"
  cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" -G DEB >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
  deb=$(ls "$scratch"/package/*.deb)
  listing=$(dpkg-deb -c "$deb")
  for doc in copyright changelog.gz; do
    grep -q "/usr/share/doc/corvessa/$doc\$" <<<"$listing" || fail "the package has no /usr/share/doc/corvessa/$doc"
  done
  dpkg-deb -f "$deb" Description | grep -qi "animated GIF pictures" && fail "the description promises animated slides"
  dpkg-deb -f "$deb" Maintainer Homepage | grep -q "example\." && fail "a placeholder address in the package"
  lintian --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1 || true
  cat "$scratch/lintian.log"
  # Without DEBEMAIL the maintainer is the builder's login on this host, which lintian takes
  # for no address a mail reaches; that is the packager's to give, everything else is ours.
  errors=$(grep "^E: " "$scratch/lintian.log" || true)
  if [ -z "${DEBEMAIL:-}" ]; then
    errors=$(grep -Ev "^E: corvessa: (bogus-mail-host|bogus-mail-host-in-debian-changelog|root-in-contact) " \
      <<<"$errors" || true)
  fi
  [ -z "$errors" ] || fail "lintian finds errors: $errors"
}

case "$case_name" in
  tree) check_tree ;;
  package) check_package ;;
  man-pages) check_man_pages ;;
  programs) check_programs ;;
  *) fail "unknown case $case_name" ;;
esac
echo "install $case_name: ok"
