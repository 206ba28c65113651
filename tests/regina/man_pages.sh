#!/bin/sh
# man_pages.sh: the three manual pages render from the source tree without a
# warning (tessik.1 there is the one the build makes from dorvak.1); the
# pages of the two packages document every function their programs register
# and every entry name their libraries export, the environment variables and
# the exit status; every option the three programs accept and every command
# of msqladmin has its entry.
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

cmp -s "$SOURCE_DIR/man/tessik.1" "$BUILD_DIR/man/tessik.1" ||
  fail "man/tessik.1 is not the page the build makes from man/dorvak.1: copy $BUILD_DIR/man/tessik.1 there"

for page in "$SOURCE_DIR/man/msqladmin.1" "$SOURCE_DIR/man/dorvak.1" "$SOURCE_DIR/man/tessik.1"; do
  render "$page"
  for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT EXIT; do has $section; done
  has MSQL_DATA_DIR
done

for flavour in dorvak tessik; do
  page=$SOURCE_DIR/man/$flavour.1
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
# entry OPTION: the rendered page has an entry (a line of its own, maybe
# beside other options) for OPTION.
entry() {
  grep -qE -- "^ +(-[-a-zA-Z?]+,? )*$1([ ,]|\$)" "$work/page" || fail "$page has no entry for $1"
}
# The option letters a program accepts: all but those it calls unknown.
accepted() {  # accepted PROGRAM ARGS-AFTER-THE-OPTION
  program=$1
  shift
  for letter in a b c d e f g h i j k l m n o p q r s t u v w x y z \
                A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
    "$program" "-$letter" "$@" </dev/null >/dev/null 2>"$work/probe"
    grep -q 'invalid option\|unknown option' "$work/probe" || echo "-$letter"
  done
}
for flavour in dorvak tessik; do
  page=$SOURCE_DIR/man/$flavour.1
  render "$page"
  accepted "$BUILD_DIR/bin/$flavour" >"$work/options"
  [ "$(wc -l <"$work/options")" -ge 7 ] || fail "$flavour: too few options found: $(cat "$work/options")"
  while read -r option; do entry "$option"; done <"$work/options"
done
page=$SOURCE_DIR/man/msqladmin.1
render "$page"
accepted "$BUILD_DIR/bin/msqladmin" list >"$work/options"
"$BUILD_DIR/bin/msqladmin" --help | sed -n '/^Options:/,/^[^ ]/s/^  \(-[^ ]*\).*/\1/p' | tr -d , >>"$work/options"
grep -qx -- --version "$work/options" || fail "msqladmin --help does not show --version"
while read -r option; do entry "$option"; done <"$work/options"
"$BUILD_DIR/bin/msqladmin" --help | sed -n '/^Commands:/,/^[^ ]/s/^  \([a-z]*\) .*/\1/p' >"$work/commands"
[ "$(wc -l <"$work/commands")" -ge 10 ] || fail "msqladmin --help shows too few commands"
while read -r command; do
  grep -qE "^ +$command( |\$)" "$work/page" || fail "$page has no entry for the command $command"
done <"$work/commands"
echo "the pages render cleanly and name every function, option and command"
