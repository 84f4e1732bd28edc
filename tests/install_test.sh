#!/usr/bin/env bash
# What `cmake --install` puts in place: the program, in games, which runs
# from there; the manual page, gzipped; the README, the copyright file and
# the changelog; the AppStream metadata; and a valid desktop entry whose
# command and icon are installed too, the icon at every size of the theme at
# that size.
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for file in games/portrait share/man/man6/portrait.6.gz share/doc/portrait/README.md \
  share/doc/portrait/copyright share/doc/portrait/changelog.gz \
  share/metainfo/portrait.metainfo.xml share/applications/portrait.desktop; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done
[ -x "$usr/games/portrait" ] && "$usr/games/portrait" --help >/dev/null || fail "the installed program does not run"
gzip -t "$usr/share/man/man6/portrait.6.gz" || fail "the manual page is no gzip file"

entry=$usr/share/applications/portrait.desktop
# desktop-file-validate fails only on errors; a hint or a warning counts too.
report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ] ||
  fail "the installed desktop entry is not valid: $report"
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$command" = /usr/games/portrait ] || fail "the desktop entry starts '$command', not /usr/games/portrait"
for size in 16 22 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon '$icon'"
  elif [ "$(identify -format '%wx%h' "$png")" != "${size}x${size}" ]; then
    fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$png")"
  fi
done
[ "$failures" -eq 0 ] && echo "installed as expected"
