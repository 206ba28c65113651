#!/bin/sh
# library_source.sh: the tests run the build tree's libraries, never an
# installed copy (a dorvak package, a `cmake --install` into /usr/local):
# the launchers load the library from their run path, and a plain regina
# given LD_LIBRARY_PATH, as the regina tests give it, loads the one there,
# although the linker's cache or regina's add-on directory may know another.
#
# Environment: LAUNCHER_DIR, LIBDIR, REGINA, REGINA_PRELOAD.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
libdir=$(cd "$LIBDIR" && pwd -P)

for flavour in dorvak tessik; do
  case $flavour in dorvak) prefix=SQL ;; *) prefix=MIN ;; esac
  LD_DEBUG=libs "$LAUNCHER_DIR/$flavour" -u >/dev/null 2>"$work/launcher" </dev/null
  grep -q "calling init: $libdir/lib$flavour.so\$" "$work/launcher" ||
    fail "$flavour loads $(grep -o "calling init: .*lib$flavour.so" "$work/launcher")"
  printf "call RxFuncAdd '%sLoadFuncs', '%s', '%sLoadFuncs'\ncall %sLoadFuncs\nsay %sVariable('VERSION')\n" \
    $prefix $flavour $prefix $prefix $prefix >"$work/load.rex"
  (cd "$work" && env LD_DEBUG=libs LD_LIBRARY_PATH="$LIBDIR" ${REGINA_PRELOAD:+LD_PRELOAD="$REGINA_PRELOAD"} \
    "$REGINA" ./load.rex >"$work/out" 2>"$work/regina")
  grep -q "^$flavour " "$work/out" || fail "regina did not load $flavour: $(cat "$work/out")"
  grep -q "calling init: $libdir/lib$flavour.so\$" "$work/regina" ||
    fail "regina loads $(grep -o "calling init: .*lib$flavour.so" "$work/regina")"
done
echo "the launchers and a plain regina load the build tree's libraries"
