#!/bin/sh
# usage.sh: the launchers' usage text, one line per option. Asked for with
# -h or -?, it goes to standard output with exit code 0; after a run
# without a script it goes to standard error with exit code 0; after an
# invalid option, to standard error after getopt's complaint, exit code 1.
#
# Environment: BUILD_DIR.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for flavour in dorvak tessik; do
  {
    printf '\nVersion: %s 2.4 02 Jan 2000 OS/2 mSQL\n\n' $flavour
    printf 'Usage:   %s [-h]\n' $flavour
    printf '         %s [-idvD] [-f tracefile] [REXX-script-name | -] [arguments...]\n' $flavour
    printf '         %s -u\n\n' $flavour
    printf '  -h, -?        show this text and exit\n'
    printf '  -i            read the script from standard input: when no script name\n'
    printf '                follows, or when the name is -\n'
    printf '  -d            trace the variables the package sets\n'
    printf '  -v            trace each call of a function and its result\n'
    printf "  -D            trace the package's internal routines\n"
    printf '  -f tracefile  write the trace to tracefile instead of standard error\n'
    printf "  -u            deregister the package's functions and exit\n\n"
  } >"$work/expected"
  # options, the stream the text goes to, the exit code
  for row in '-h out 0' '-? out 0' 'none err 0' '-x err 1'; do
    set -- $row
    options=$1 stream=$2 code=$3
    [ "$options" = none ] && options=
    "$BUILD_DIR/bin/$flavour" $options >"$work/out" 2>"$work/err" </dev/null
    rc=$?
    [ $rc -eq "$code" ] || fail "$flavour $options exits with $rc, not $code"
    other=out
    [ "$stream" = out ] && other=err
    if [ "$options" = -x ]; then
      head -n 1 "$work/err" | grep -q "invalid option -- 'x'" || fail "$flavour -x: no complaint"
      sed 1d "$work/err" >"$work/err.text" && mv "$work/err.text" "$work/err"
    fi
    [ ! -s "$work/$other" ] || fail "$flavour $options writes to standard $other"
    cmp -s "$work/expected" "$work/$stream" ||
      { diff "$work/expected" "$work/$stream" >&2; fail "$flavour $options: usage text"; }
  done
done
echo "the usage text names every option, on the stream each case calls for"
