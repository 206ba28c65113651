#!/bin/sh
# debian_package.sh: makes the Debian package from a fresh build with the
# prefix /usr, checks its name, dependencies and files, installs it on this
# machine with dpkg, runs the example script and a plain-regina script (the
# session case, compared with the launcher) against the installed files
# only, then removes and purges it and checks that nothing of it is left but
# the user's databases. The package is removed on every way out, failure
# included; CTest runs this test alone (RUN_SERIAL), so no other test sees
# the installed libraries meanwhile.
#
# Needs root, dpkg-deb, dpkg-shlibdeps (dpkg-dev) and file; skipped (77) without
# them, and when a dorvak package is installed already (it is not ours to
# remove).
#
# Environment: SOURCE_DIR, REGINA.
set -u
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || skip "not root"
for tool in dpkg dpkg-deb dpkg-shlibdeps file cpack ldconfig readelf; do
  command -v $tool >/dev/null 2>&1 || skip "$tool is missing"
done
# One at a time on this machine, also across build trees: two of these
# runs would install and purge the same package under each other.
if command -v flock >/dev/null 2>&1; then
  exec 9>/tmp/dorvak-debian-package.lock
  flock 9
fi
if dpkg-query -W -f='${Status}' dorvak 2>/dev/null | grep -q 'installed'; then
  skip "a dorvak package is installed already"
fi

work=$(mktemp -d)
installed=
account=
cleanup() {
  [ -n "$account" ] && userdel -r "$account" >/dev/null 2>&1
  [ -n "$installed" ] && dpkg --purge dorvak >"$work/purge.log" 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The package, as the README makes it.
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$SOURCE_DIR" -B "$work/build" -DCMAKE_INSTALL_PREFIX=/usr -DDORVAK_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/build.log" 2>&1 &&
  cmake --build "$work/build" -j "$jobs" --target package >>"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; fail "building the package"; }
version=$(sed -n 's/^project(dorvak VERSION \([0-9.]*\).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
deb="$work/build/dorvak_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb: $(ls "$work/build"/*.deb 2>/dev/null)"

# Its dependencies: what the programs are linked with, libpq5 exactly when
# the build links libpq.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libregina3 libsqlite3-0 libc6 libstdc++6; do
  echo "$depends" | grep -q "\(^\|, \)$package\( \|,\|$\)" || fail "Depends lacks $package: $depends"
done
linked=no
for file in dorvak tessik msqladmin; do
  readelf -d "$work/build/bin/$file" | grep -q 'NEEDED.*libpq\.so' && linked=yes
done
readelf -d "$work/build/lib/libdorvak.so" | grep -q 'NEEDED.*libpq\.so' && linked=yes
if echo "$depends" | grep -q 'libpq5'; then with=yes; else with=no; fi
[ "$linked" = "$with" ] || fail "libpq linked: $linked, but libpq5 in Depends: $with ($depends)"

# Its files.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort >"$work/files"
{
  printf '%s\n' /usr/bin/dorvak /usr/bin/tessik /usr/bin/msqladmin \
    "/usr/lib/$multiarch/libdorvak.so" "/usr/lib/$multiarch/libtessik.so" \
    /usr/share/man/man1/dorvak.1 /usr/share/man/man1/tessik.1 /usr/share/man/man1/msqladmin.1
  (cd "$SOURCE_DIR/examples" && find . -type f | sed 's|^\./|/usr/share/doc/dorvak/examples/|')
} | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package's files"

# Installed, the programs, the libraries and the pages work from where the
# package put them, with nothing of the build in any path.
dpkg -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "dpkg -i"; }
installed=yes
clean_env() { env -i PATH=/usr/bin:/bin HOME="$work/home" MSQL_DATA_DIR="$work/data" "$@"; }
mkdir -p "$work/home" "$work/data"
ldconfig -p | grep -q "libdorvak.so .*=> \(/usr\)\?/lib/$multiarch/libdorvak.so" ||
  fail "the linker's cache does not know the installed libdorvak.so"
# Twice, as tests/examples/run_example.sh runs it from the tree.
{ clean_env sh /usr/share/doc/dorvak/examples/run-shop.sh &&
  clean_env sh /usr/share/doc/dorvak/examples/run-shop.sh 20; } >"$work/shop.out" 2>&1 ||
  { cat "$work/shop.out" >&2; fail "the installed example"; }
grep -v '^Running on mSQL over SQLite ' "$work/shop.out" | diff -u "$SOURCE_DIR/tests/examples/shop.out" - ||
  { cat "$work/shop.out" >&2; fail "the installed example's output"; }
# As a new account: the default data directory and its parents are made,
# and they and the database are the account's alone.
if command -v useradd >/dev/null 2>&1 && command -v runuser >/dev/null 2>&1; then
  account=dorvak-new-$$
  home=$(mktemp -u /tmp/dorvak-home.XXXXXX)
  useradd -m -d "$home" -s /bin/sh "$account" >"$work/useradd.log" 2>&1 ||
    { cat "$work/useradd.log" >&2; fail "useradd"; }
  [ ! -e "$home/.local" ] || fail "the new account already has $home/.local"
  as_account() { runuser -u "$account" -- env -i PATH=/usr/bin:/bin HOME="$home" "$@"; }
  { as_account sh /usr/share/doc/dorvak/examples/run-shop.sh &&
    as_account sh /usr/share/doc/dorvak/examples/run-shop.sh 20; } >"$work/new.out" 2>&1 ||
    { cat "$work/new.out" >&2; fail "the installed example for a new account"; }
  grep -v '^Running on mSQL over SQLite ' "$work/new.out" | diff -u "$SOURCE_DIR/tests/examples/shop.out" - ||
    fail "the installed example's output for a new account"
  for made in "$home/.local:700" "$home/.local/share:700" "$home/.local/share/msql:700" \
      "$home/.local/share/msql/shop.db:600"; do
    mode=$(stat -c %a "${made%:*}" 2>/dev/null) || fail "${made%:*} was not made"
    [ "$mode" = "${made#*:}" ] || fail "${made%:*} has mode $mode, not ${made#*:}"
  done
  userdel -r "$account" >/dev/null 2>&1
  account=
fi
for flavour in dorvak tessik; do
  clean_env LAUNCHER_DIR=/usr/bin LIBDIR= REGINA="$REGINA" \
    sh "$SOURCE_DIR/tests/regina/same_as_launcher.sh" $flavour "$SOURCE_DIR/tests/regina/cases/session.rex" \
    ends-with-release || fail "$flavour: the plain regina and the launcher differ when installed"
done
cat >"$work/plain.rex" <<'REXX'
call RxFuncAdd 'SQLLoadFuncs', 'dorvak', 'SQLLoadFuncs'
call SQLLoadFuncs
say SQLConnect('c', , , 'shop') SQLCommand('q', 'select count(*) as n from items') q.n.1
REXX
[ "$(clean_env "$REGINA" "$work/plain.rex" 2>&1)" = "0 0 4" ] ||
  fail "a plain regina script on the installed library: $(clean_env "$REGINA" "$work/plain.rex" 2>&1)"
for page in dorvak tessik msqladmin; do
  clean_env MANWIDTH=80 man $page 2>&1 | grep -q "^NAME" || fail "man $page after the install"
done

# Removed, then purged: nothing of the package is left, the databases are.
dpkg -r dorvak >"$work/remove.log" 2>&1 || { cat "$work/remove.log" >&2; fail "dpkg -r"; }
dpkg --purge dorvak >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; fail "dpkg --purge"; }
installed=
dpkg-query -W -f='${Status}' dorvak 2>/dev/null | grep -q 'installed' && fail "still installed"
while read -r file; do
  [ ! -e "$file" ] || fail "$file is left after the removal"
done <"$work/files"
[ ! -e /usr/share/doc/dorvak ] || fail "/usr/share/doc/dorvak is left after the removal"
if ldconfig -p | grep -q 'libdorvak\.so\|libtessik\.so'; then fail "the linker's cache still names the libraries"; fi
[ -f "$work/data/shop.db" ] || fail "the removal took the user's database"
echo "the package builds, installs, runs and goes without a trace: $(basename "$deb") ($depends)"
