#!/bin/sh
# installed_tree.sh: installs the build into a DESTDIR staging tree under the
# prefix /usr/local and into a plain prefix, and checks what lies where: the
# programs, the libraries, the manual pages and the examples, nothing else,
# and launchers that find their library relative to themselves. Then the
# session case runs from the staging tree, under its launcher and in a plain
# regina loading its library, as it does from the build tree.
#
# Environment: BUILD_DIR, SOURCE_DIR, REGINA, REGINA_PRELOAD.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files() {  # the files an install makes, relative to its prefix
  printf '%s\n' bin/dorvak bin/tessik bin/msqladmin lib/libdorvak.so lib/libtessik.so \
    share/man/man1/dorvak.1 share/man/man1/tessik.1 share/man/man1/msqladmin.1
  if [ -d "$SOURCE_DIR/examples" ]; then
    (cd "$SOURCE_DIR/examples" && find . -type f | sed 's|^\./|share/doc/dorvak/examples/|')
  fi
}
expected_files | sort >"$work/expected"

check_tree() {  # check_tree ROOT PREFIX_IN_ROOT
  root=$1 prefix=$2
  (cd "$root$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$work/found"
  diff -u "$work/expected" "$work/found" || fail "the files installed under $root$prefix differ"
  for program in dorvak tessik; do
    runpath=$(readelf -d "$root$prefix/bin/$program" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN/../lib' ] || fail "$program has the run path '$runpath'"
    ldd "$root$prefix/bin/$program" | grep -q "=> $root$prefix/bin/../lib/lib$program.so" ||
      fail "$program does not load the installed library: $(ldd "$root$prefix/bin/$program")"
  done
  cmp -s "$root$prefix/share/man/man1/dorvak.1" "$SOURCE_DIR/man/dorvak.1" || fail "dorvak.1 is not the source's"
  grep -q '^\.ds PX MIN$' "$root$prefix/share/man/man1/tessik.1" || fail "tessik.1 is not the MIN page"
}

DESTDIR="$work/stage" cmake --install "$BUILD_DIR" --prefix /usr/local >"$work/stage.log" 2>&1 ||
  { cat "$work/stage.log" >&2; fail "staged install"; }
check_tree "$work/stage" /usr/local
outside=$(find "$work/stage" ! -type d | grep -v "^$work/stage/usr/local/")
[ -z "$outside" ] || fail "the staged install wrote outside its prefix: $outside"
# A staged install leaves the dynamic linker's cache alone.
if grep -q -i 'ldconfig\|linker' "$work/stage.log"; then fail "the staged install touched the linker's cache"; fi

cmake --install "$BUILD_DIR" --prefix "$work/prefix" >"$work/prefix.log" 2>&1 ||
  { cat "$work/prefix.log" >&2; fail "install into a prefix"; }
check_tree "" "$work/prefix"
grep -q "LD_LIBRARY_PATH=$work/prefix/lib" "$work/prefix.log" ||
  fail "the install did not say how regina finds a library outside the linker's path"

# The programs run from the staging tree: their run path is relative.
"$work/stage/usr/local/bin/dorvak" -h >"$work/usage" && grep -q 'Usage:   dorvak' "$work/usage" ||
  fail "the staged dorvak does not run"
for flavour in dorvak tessik; do
  LAUNCHER_DIR="$work/stage/usr/local/bin" LIBDIR="$work/stage/usr/local/lib" REGINA="$REGINA" \
    sh "$SOURCE_DIR/tests/regina/same_as_launcher.sh" $flavour "$SOURCE_DIR/tests/regina/cases/session.rex" \
    ends-with-release || fail "$flavour from the staging tree"
done
echo "installed trees are complete and run"
