#!/bin/sh
# usage.sh: the launchers' usage text, for -h, -? and a run without a script,
# is exactly the one the programs have always shown, on standard error, with
# exit code 0.
#
# Environment: BUILD_DIR.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for flavour in dorvak tessik; do
  printf '\nVersion: %s 2.4 02 Jan 2000 OS/2 mSQL\n\nUsage:   %s [-h]\n         %s [-idvDu] [REXX-script-name] [arguments...]\n\n' \
    $flavour $flavour $flavour >"$work/expected"
  for options in -h '-?' ''; do
    "$BUILD_DIR/bin/$flavour" $options >"$work/out" 2>"$work/err" </dev/null
    rc=$?
    [ $rc -eq 0 ] || fail "$flavour $options exits with $rc"
    [ ! -s "$work/out" ] || fail "$flavour $options writes to standard output"
    cmp -s "$work/expected" "$work/err" || { diff "$work/expected" "$work/err" >&2; fail "$flavour $options: usage text"; }
  done
done
echo "the usage text is unchanged"
