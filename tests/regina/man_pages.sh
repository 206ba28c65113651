#!/bin/sh
# man_pages.sh: the three manual pages render without a warning, and the
# pages of the two packages document every function their programs register
# and every entry name their libraries export, the environment variables and
# the exit status.
#
# Environment: SOURCE_DIR, BUILD_DIR.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

render() {  # render PAGE: the text into $work/page, warnings into $work/warnings
  MANWIDTH=80 man --warnings -l "$1" >"$work/page" 2>"$work/warnings" || fail "man cannot render $1"
  if [ -s "$work/warnings" ]; then cat "$work/warnings" >&2; fail "$1 renders with warnings"; fi
  [ -s "$work/page" ] || fail "$1 renders empty"
  # The names in the page, one a line (the pages do not hyphenate).
  grep -oE '[A-Za-z0-9_]+([.][A-Za-z0-9_]+)*' "$work/page" >"$work/words"
}
has() { grep -qx -- "$1" "$work/words" || fail "$page does not mention $1"; }

for page in "$SOURCE_DIR/man/msqladmin.1" "$SOURCE_DIR/man/dorvak.1" "$BUILD_DIR/man/tessik.1"; do
  render "$page"
  for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT EXIT; do has $section; done
  has MSQL_DATA_DIR
done

for flavour in dorvak tessik; do
  case $flavour in dorvak) page=$SOURCE_DIR/man/dorvak.1 ;; *) page=$BUILD_DIR/man/tessik.1 ;; esac
  render "$page"
  has DORVAK_DEBUG
  has "lib$flavour.so"
  # The names the program registers, as its -u lists them.
  "$BUILD_DIR/bin/$flavour" -u 2>&1 | sed -n 's/^Deregistering\.\.\.\([A-Z]*\) - .*/\1/p' >"$work/registered"
  [ "$(wc -l <"$work/registered")" -eq 18 ] || fail "$flavour -u does not list 18 functions"
  while read -r name; do has "$name"; done <"$work/registered"
  # The entry names the library exports for RxFuncAdd.
  nm -D --defined-only "$BUILD_DIR/lib/lib$flavour.so" |
    awk '$2 == "T" && $3 ~ /^(Dorvak|Tessik)[A-Z]|^(SQL|MIN)LoadFuncs$/ { print $3 }' >"$work/exported"
  [ "$(wc -l <"$work/exported")" -eq 18 ] || fail "lib$flavour.so does not export 18 entry names"
  while read -r name; do has "$name"; done <"$work/exported"
done
echo "the pages render cleanly and name every function"
