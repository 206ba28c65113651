#!/bin/sh
# secret_alias.sh FLAVOUR: a password stays masked in the call trace of a
# plain regina whatever name the script registered the connect function
# under (RxFuncAdd 'MyOpen', 'dorvak', 'DorvakConnect'), and only the
# password: the same argument of another function is shown.
#
# Environment: LAUNCHER_DIR (msqladmin), LIBDIR, REGINA, REGINA_PRELOAD.
set -u
flavour=$1
case $flavour in
  dorvak) prefix=SQL entry=Dorvak ;;
  tessik) prefix=MIN entry=Tessik ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/case.rex" <<REXX
call RxFuncAdd 'MyOpen', '$flavour', '${entry}Connect'
call RxFuncAdd 'MyVar', '$flavour', '${entry}Variable'
call RxFuncAdd '${prefix}Connect', '$flavour', '${entry}Connect'
say MyOpen('C', 'bob', 'Hunter2SecretPW', 'big')
say ${prefix}Connect('D', 'bob', 'Hunter2SecretPW', 'big')
say MyVar('ROWLIMIT', 'x', 'ShownThirdArgument')
REXX
mkdir "$work/data"
MSQL_DATA_DIR="$work/data" "$LAUNCHER_DIR/msqladmin" create big >/dev/null || fail "msqladmin create"
(cd "$work" && env MSQL_DATA_DIR="$work/data" DORVAK_DEBUG=2 LD_LIBRARY_PATH="$LIBDIR" \
  ${REGINA_PRELOAD:+LD_PRELOAD="$REGINA_PRELOAD"} "$REGINA" ./case.rex >"$work/out" 2>"$work/err")
[ "$(cat "$work/out")" = "$(printf '0\n0\n')" ] || { cat "$work/out" "$work/err" >&2; fail "the connects failed"; }
if grep -n Hunter2SecretPW "$work/err" >&2; then fail "the password was traced"; fi
[ "$(grep -c '^++   3: "\*\*\*\*\*\*\*\*"$' "$work/err")" = 2 ] || { cat "$work/err" >&2; fail "the password is not shown masked twice"; }
grep -q '^++   3: "ShownThirdArgument"$' "$work/err" || { cat "$work/err" >&2; fail "another function's argument was masked"; }
echo "the password is masked under any name, and nothing else is"
