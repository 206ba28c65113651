#!/bin/sh
# msqladmin_dump.sh: dump and load between the embedded engine and a
# PostgreSQL server. A dump piped from the embedded engine into PostgreSQL
# and back gives the same statements for the types PostgreSQL keeps as they
# are, and the same rows for those it maps (MONEY, UINT, ...); a malformed
# file or a refused statement loads nothing.
#
# Environment: BUILD_DIR; DORVAK_PG_DIR (the server of pg_server.py).
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
host=$(cat "$DORVAK_PG_DIR/uri") || fail "no server in $DORVAK_PG_DIR"
export PGUSER=dorvak
unset XDG_DATA_HOME
work=$(mktemp -d)
db=dump_$$
admin="$BUILD_DIR/bin/msqladmin"

trap '"$admin" -h "$host" -f drop "$db" >/dev/null 2>&1; rm -rf "$work"' EXIT
body() { sed -n '/^#---/,$p' "$1"; }
rows() { grep '^INSERT' "$1"; }

export MSQL_DATA_DIR="$work/from"
"$admin" create shop >/dev/null || fail "create shop"
cat >"$work/in.msql" <<'EOF'
create table kept (i int not null, i16 int16, i64 int64, r real, c char(12), d date, tm time,
  ip ipv4, net cidr4, dt datetime)\g
create unique index kept_i on kept (i)\g
create index kept_c on kept (c, d)\g
create sequence on kept step 2 value 7\g
insert into kept values (1, -32767, -9000000000, 3.25, 'it\'s \\ a
line', '1-Jan-1997', '13:45:07', '192.168.1.20', '10.0.0.0/8', '24-Dec-2024 10:11:12')\g
insert into kept values (2, NULL, NULL, -1.5e-300, '', '31-Dec-9999', '00:00:01', '0.0.0.0',
  '0.0.0.0/0', '1-Jan-1970 00:00:00')\g
insert into kept values (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)\g
insert into kept values (4, 0, 0, 0, 'tab	cr
\\n', NULL, NULL, NULL, NULL, NULL)\g
create table mapped (m money, u uint, t text(8), i8 int8, u64 uint64)\g
insert into mapped values (12.34, 4000000000, 'longer than eight', -127, 18000000000000000000)\g
insert into mapped values (-0.01, 0, '', 0, 0)\g
EOF
"$admin" -q load shop <"$work/in.msql" || fail "load into the embedded engine"
"$admin" -q dump shop >"$work/from.msql" || fail "dump of the embedded engine"

"$admin" -h "$host" create "$db" >/dev/null || fail "create $db"
"$admin" -q dump shop | "$admin" -q -h "$host" load "$db" || fail "the pipe into PostgreSQL"
"$admin" -q -h "$host" dump "$db" >"$work/pg.msql" || fail "dump of PostgreSQL"
export MSQL_DATA_DIR="$work/back"
"$admin" create shop >/dev/null || fail "create shop again"
"$admin" -q load shop <"$work/pg.msql" || fail "load of PostgreSQL's dump"
"$admin" -q dump shop >"$work/back.msql" || fail "dump after the way back"

"$admin" -q dump shop kept >"$work/back-kept.msql"
export MSQL_DATA_DIR="$work/from"
"$admin" -q dump shop kept >"$work/from-kept.msql"
body "$work/back-kept.msql" >"$work/b" && body "$work/from-kept.msql" | diff -u - "$work/b" ||
  fail "the types PostgreSQL keeps came back otherwise"
rows "$work/back.msql" >"$work/b" && rows "$work/from.msql" | diff -u - "$work/b" ||
  fail "the rows came back otherwise"
# The columns the load made give their mSQL types back, and the sequence
# its step and next value: the same statements.
body "$work/pg.msql" >"$work/p" && body "$work/from.msql" | diff -u - "$work/p" ||
  fail "the dump of PostgreSQL differs from the dump loaded"
# A type mSQL has no counterpart for is TEXT, with a comment naming it.
printf '%s\n' "SELECT '{\"a\": 1}'::jsonb AS j, 2 AS k INTO own\\g" | "$admin" -q -h "$host" load "$db" ||
  fail "a table of PostgreSQL's own types"
"$admin" -q -h "$host" dump "$db" own >"$work/own.msql" || fail "dump of PostgreSQL's own types"
grep -qx "# Field 'j' has the PostgreSQL type jsonb, dumped as TEXT" "$work/own.msql" &&
  grep -qx '  j TEXT,' "$work/own.msql" && grep -qx '  k INT' "$work/own.msql" &&
  grep -qxF "INSERT INTO own  VALUES ('{\"a\": 1}',2)\\g" "$work/own.msql" ||
  fail "PostgreSQL's own types: $(cat "$work/own.msql")"
printf '%s\n' 'DROP TABLE own\g' | "$admin" -q -h "$host" load "$db" || fail "drop own"

# The account in the host reaches neither the dump nor a message.
account=$(printf '%s' "$host" | sed 's|^postgresql://|postgresql://dorvak@|')
"$admin" -q -h "$account" dump "$db" kept >"$work/account.msql" || fail "dump with an account in the URI"
grep -qx "# Host: $host    Database: $db" "$work/account.msql" ||
  fail "the header: $(head -5 "$work/account.msql")"
secret=$(printf '%s' "$host" | sed 's|^postgresql://|postgresql://dorvak:hush-hush@|')
"$admin" -q -h "$secret" dump "$db" kept >"$work/secret.msql" 2>"$work/err" &&
  fail "a password in the address was taken"
grep -q 'hush-hush' "$work/secret.msql" "$work/err" && fail "the password is shown: $(cat "$work/err")"
grep -q "^msqladmin: host \"$host\" is not reachable" "$work/err" || fail "the message: $(cat "$work/err")"

# On PostgreSQL a load is all or nothing.
for bad in "create table more (x int)\\\\g\ninsert into more values ('open\n" \
           "create table more (x int)\\\\g\ninsert into more values (1)\\\\g\ninsert into nosuch values (1)\\\\g"; do
  printf "$bad" | "$admin" -q -h "$host" load "$db" 2>"$work/err" && fail "a bad load passed: $bad"
  grep -q 'nothing was loaded' "$work/err" || fail "the message: $(cat "$work/err")"
  [ "$("$admin" -h "$host" tables "$db")" = "kept
mapped" ] || fail "a failed load left tables: $("$admin" -h "$host" tables "$db")"
done
# The mapped types keep mSQL's ranges: a UINT below 0 is refused, with
# the line of its row, though the rows go to the server together.
printf "insert into mapped values (1, 1, '', 0, 0)\\g\ninsert into mapped values (1, -1, '', 0, 0)\\g\n" |
  "$admin" -q -h "$host" load "$db" 2>"$work/err" && fail "a UINT below 0 was loaded"
grep -q 'failed at line 2: .*check constraint.*; nothing was loaded' "$work/err" ||
  fail "the message: $(cat "$work/err")"
[ "$("$admin" -h "$host" export "$db" mapped | wc -l)" = 3 ] || fail "the refused rows were loaded"
# A row that breaks a unique index already there is told by its line; the
# indexes of a table the load makes are built after its rows, and a row
# that breaks one is told at the index's line.
printf "insert into kept values (9, 0, 0, 0, '', NULL, NULL, NULL, NULL, NULL)\\g\ninsert into kept values (1, 0, 0, 0, '', NULL, NULL, NULL, NULL, NULL)\\g\n" |
  "$admin" -q -h "$host" load "$db" 2>"$work/err" && fail "a duplicate key was loaded"
grep -q 'failed at line 2: .*; nothing was loaded' "$work/err" || fail "the message: $(cat "$work/err")"
printf "create table dup (k int)\\g\ncreate unique index dup_k on dup (k)\\g\ninsert into dup values (1)\\g\ninsert into dup values (1)\\g\n" |
  "$admin" -q -h "$host" load "$db" 2>"$work/err" && fail "a duplicate key in a new table was loaded"
grep -q 'failed at line 2: .*dup_k.*; nothing was loaded' "$work/err" || fail "the message: $(cat "$work/err")"
echo "msqladmin dump and load with PostgreSQL: all cases passed"
