#!/bin/sh
# same_as_launcher.sh FLAVOUR CASE [ends-with-release]
#
# Runs the REXX case once under the launcher and once in a plain regina that
# loads lib$FLAVOUR.so with RxFuncAdd and LOADFUNCS, each against a database
# of its own made by msqladmin, with every trace switched on (DORVAK_DEBUG=7).
# The standard output, the exit code and the trace must be the same, except
# for what only the launcher does: register the functions before the script
# and announce the package before the first call. Pointers in the traces are
# masked, as they differ from run to run.
#
# With ends-with-release, the plain regina's trace must show the package
# ending after the script's last call, releasing the connection it left open,
# without setting any variable (the interpreter is gone by then).
#
# Environment: LAUNCHER_DIR (dorvak, tessik, msqladmin), LIBDIR (the
# libraries, for LD_LIBRARY_PATH), REGINA (the interpreter), REGINA_PRELOAD
# (in a sanitizer build: the runtime that must come first in regina).
set -u
flavour=$1
case_file=$2
check=${3:-}
case $flavour in
  dorvak) prefix=SQL ;;
  tessik) prefix=MIN ;;
  *) echo "unknown flavour $flavour" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Line 1 of a case stands for the loading: a comment for the launcher, the
# prologue for regina, so both scripts keep the same line numbers.
body() { tail -n +2 "$case_file" | sed -e "s/@P@/$prefix/g" -e "s/@PN@/$flavour/g"; }
# Each form runs ./case.rex in a folder of its own, so that the interpreter's
# messages name the same script.
mkdir "$work/launcher" "$work/regina"
{ echo "/* run by the launcher */"; body; } >"$work/launcher/case.rex"
{ echo "call RxFuncAdd '${prefix}LoadFuncs', '$flavour', '${prefix}LoadFuncs'; call ${prefix}LoadFuncs"; body; } >"$work/regina/case.rex"

run() {  # run FORM COMMAND...: output into $work/FORM.{out,err,rc}
  form=$1; shift
  mkdir -p "$work/data-$form"
  MSQL_DATA_DIR="$work/data-$form" "$LAUNCHER_DIR/msqladmin" create testdb >/dev/null || fail "msqladmin create"
  (cd "$work/$form" && MSQL_DATA_DIR="$work/data-$form" DORVAK_DEBUG=7 "$@" >"$work/$form.out" 2>"$work/$form.err")
  echo $? >"$work/$form.rc"
}
run launcher "$LAUNCHER_DIR/$flavour" ./case.rex
run regina env LD_LIBRARY_PATH="$LIBDIR" ${REGINA_PRELOAD:+LD_PRELOAD="$REGINA_PRELOAD"} "$REGINA" ./case.rex

# The traces without the launcher's registration and announcement of the
# package before the script, and without the registration lines of LOADFUNCS
# in regina (the first call registers before the package has started its
# trace, a later one is traced): what remains is the script's in both.
for form in launcher regina; do
  awk -v pkg="$flavour" -v form=$form '
    continued { continued = 0; if ($0 == ")") next }
    /^>>>> Call RegisterRxFunctions\(/ && (form == "regina" || !called) { continued = / with rc = -?[0-9]+$/; next }
    form == "launcher" && !called && $0 == "++" { held = 1; next }
    held { held = 0; if ($0 == "++ Call " pkg "()" && !called) { called = 1; next } print "++" }
    /^\+\+ Call / { called = 1 }
    { print }
  ' "$work/$form.err" >"$work/$form.trace"
done
for form in launcher regina; do
  sed -E 's/\b[0-9a-f]{9,}\b/ADDR/g' "$work/$form.trace" >"$work/$form.masked"
done

[ -s "$work/launcher.out" ] || fail "the launcher printed nothing: $(cat "$work/launcher.err")"
diff -u "$work/launcher.out" "$work/regina.out" || fail "standard output differs"
[ "$(cat "$work/launcher.rc")" = "$(cat "$work/regina.rc")" ] ||
  fail "exit codes differ: launcher $(cat "$work/launcher.rc"), regina $(cat "$work/regina.rc")"
diff -u "$work/launcher.masked" "$work/regina.masked" >"$work/trace.diff" ||
  { head -60 "$work/trace.diff" >&2; fail "traces differ"; }

if [ "$check" = ends-with-release ]; then
  # Everything after the last result the script received.
  awk '/^\+\+ Exit /{ n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; i++) print line[i] }' \
    "$work/regina.trace" >"$work/ending"
  grep -q "^++ Call $flavour()" "$work/ending" || fail "no package end after the script"
  grep -q '^>>>> Call ReleaseConnection(' "$work/ending" || fail "the open connection was not released"
  grep -q '^>>>> Call ReleaseStatement(' "$work/ending" || fail "the open statement was not released"
  if grep -E 'SetRexxVariable|^\*DEBUG\* Setting|RxReturn' "$work/ending" >&2; then
    fail "the package's end called the interpreter"
  fi
fi
echo "same output, exit code $(cat "$work/regina.rc") and trace in both forms"
