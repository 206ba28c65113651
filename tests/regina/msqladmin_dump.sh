#!/bin/sh
# msqladmin_dump.sh: dump and load on the embedded engine. Every type's text
# form through a load and a dump; a dump loaded into a fresh database dumps
# byte for byte the same; the hand-written forms a reader must take; the
# statements of the dump's own layout; malformed files refused with their
# line and what was expected, leaving nothing behind; named tables; the
# summary on standard error and -q; the progress line on a terminal.
#
# Environment: BUILD_DIR; python3 (a pseudo-terminal for the progress line).
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset XDG_DATA_HOME
admin="$BUILD_DIR/bin/msqladmin"

# fresh NAME: a data directory of its own holding the empty database shop.
fresh() {
  export MSQL_DATA_DIR="$work/$1"
  rm -rf "$MSQL_DATA_DIR"
  "$admin" create shop >/dev/null || fail "create in $1"
}
# run RC FILE ARGS...: msqladmin with FILE on standard input, expecting exit
# code RC; the output is in $work/out and $work/err.
run() {
  rc=$1 input=$2
  shift 2
  "$admin" "$@" <"$input" >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" -eq "$rc" ] || { cat "$work/err" >&2; fail "msqladmin $*: exit code $got, not $rc"; }
}
inserts() { grep -v '^#' "$1" | sed -n '/^INSERT/,$p'; }

# Every type, its extremes, NULL and the empty text: the dump gives each
# value in its text form, and the dump of the reloaded dump is the same.
cat >"$work/types.msql" <<'EOF'
create table alltypes (i int, ui uint, i8 int8, i16 int16, i64 int64, u64 uint64, r real,
  c char(10), t text(20), m money, d date, tm time, ip ipv4, cidr cidr4, dt datetime,
  mt millitime, mdt millidatetime, ip6 ipv6, c6 cidr6, nn char(5) not null, u8 uint8, u16 uint16)\g
insert into alltypes values (-7, 4000000000, -127, 32767, -9000000000, 18000000000000000000,
  3.25, 'abc', 'long text', 12.34, '1-Jan-1997', '13:45:07', '192.168.1.20', '10.0.0.0/8',
  '24-Dec-2024 10:11:12', '10:11:12.345', '24-Dec-2024 10:11:12.345', '::1', '2001:db8::/32',
  'x', 255, 65535)\g
insert into alltypes values (NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,
  NULL,NULL,NULL,NULL,NULL,NULL,'y',NULL,NULL)\g
insert into alltypes values (0,0,0,0,0,0,-1.5e-300,'','',-0.01,'31-Dec-9999','00:00:00',
  '0.0.0.0','0.0.0.0/0','1-Jan-1970 00:00:00','00:00:00.000','1-Jan-1970 00:00:00.001',
  'ffff::','::/0','\'\\',0,0)\g
EOF
fresh one
run 0 "$work/types.msql" load shop
[ "$(cat "$work/err")" = "Loaded 1 table, 3 rows in $(sed -n 's/.* in \(.*\) seconds/\1/p' "$work/err") seconds" ] ||
  fail "the load's summary: $(cat "$work/err")"
run 0 /dev/null dump shop
cp "$work/out" "$work/one.msql"
cat >"$work/want" <<'EOF'
CREATE TABLE alltypes (
  i INT,
  ui UINT,
  i8 INT8,
  i16 INT16,
  i64 INT64,
  u64 UINT64,
  r REAL,
  c CHAR(10),
  t TEXT(20),
  m MONEY,
  d DATE,
  tm TIME,
  ip IPv4,
  cidr CIDR4,
  dt DATETIME,
  mt MILLITIME,
  mdt MILLIDATETIME,
  ip6 IPV6,
  c6 CIDR6,
  nn CHAR(5) NOT NULL,
  u8 UINT8,
  u16 UINT16
) \g
INSERT INTO alltypes  VALUES (-7,4000000000,-127,32767,-9000000000,18000000000000000000,3.25,'abc','long text',12.34,'01-Jan-1997','13:45:07','192.168.1.20','10.0.0.0/8','24-Dec-2024 10:11:12','10:11:12.345','24-Dec-2024 10:11:12.345','::1','2001:db8::/32','x',255,65535)\g
INSERT INTO alltypes  VALUES (NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,'y',NULL,NULL)\g
INSERT INTO alltypes  VALUES (0,0,0,0,0,0,-1.5e-300,'','',-0.01,'31-Dec-9999','00:00:00','0.0.0.0','0.0.0.0/0','01-Jan-1970 00:00:00','00:00:00.000','01-Jan-1970 00:00:00.001','ffff::','::/0','\'\\',0,0)\g
EOF
grep -v '^#' "$work/one.msql" | grep -v '^$' | diff -u "$work/want" - || fail "the dump of every type"
head -6 "$work/one.msql" | grep -qx '# Host: localhost    Database: shop' || fail "the dump's header"
fresh two
run 0 "$work/one.msql" load shop
run 0 /dev/null dump shop
cmp -s "$work/out" "$work/one.msql" || fail "a dump loaded into a fresh database dumps otherwise"

# The hand-written forms: statements over several lines, blank lines and
# comments, \g after a tab or on a line of its own, a newline and a line
# starting with # inside a quoted value, \' and \\, the last statement
# without \g; sequences and indexes in the dump's layout; the type names
# people write besides the server's (CIDR, IPADDR, any case).
cat >"$work/hand.msql" <<'EOF'
# a comment

create table items (id int not null,
   name char(40), note text(10))
\g
CREATE SEQUENCE ON items STEP 2 VALUE 7 \g
CREATE UNIQUE  INDEX items_id ON items (
	id
) \g
CREATE   INDEX items_name ON items (
	name,
	id
) \g

insert into items values (1, 'it\'s \\ fine', 'a
# not a comment')	\g
# between statements
insert into items values (2,
  '',
  NULL)     \g   \g
insert into items (id, name) values (3, 'by field list')\g
create table nets (n cidr, a ipaddr, v IPv6, w Cidr6)\g
insert into items values (4, 'last', 'no end mark after it')
EOF
fresh hand
run 0 "$work/hand.msql" load shop
run 0 /dev/null dump shop
cat >"$work/want" <<'EOF'
CREATE TABLE items (
  id INT NOT NULL,
  name CHAR(40),
  note TEXT(10)
) \g
CREATE SEQUENCE ON items STEP 2 VALUE 7 \g
CREATE UNIQUE  INDEX items_id ON items (
	id
) \g
CREATE   INDEX items_name ON items (
	name,
	id
) \g
INSERT INTO items  VALUES (1,'it\'s \\ fine','a
# not a comment')\g
INSERT INTO items  VALUES (2,'',NULL)\g
INSERT INTO items  VALUES (3,'by field list',NULL)\g
INSERT INTO items  VALUES (4,'last','no end mark after it')\g
# Table structure for table 'nets'
CREATE TABLE nets (
  n CIDR4,
  a IPv4,
  v IPV6,
  w CIDR6
) \g
EOF
sed -n '/^CREATE TABLE/,$p' "$work/out" | sed '/^#  *$/d;/^# Dumping/d;/^#$/d;/^$/d' |
  diff -u "$work/want" - || fail "the hand-written forms"

# More rows than one page of the dump, with a gap in the row numbers: each
# row once, in order, and the reload dumps the same.
{
  echo 'create table many (id int, note char(10))\g'
  seq 1 140000 | sed "s/.*/insert into many values (&, 'n&')\\\\g/"
  echo 'delete from many where id > 65000 and id <= 70000\g'
} >"$work/many.msql"
fresh pages
run 0 "$work/many.msql" load shop
run 0 /dev/null dump shop
cp "$work/out" "$work/many-dump.msql"
[ "$(grep -c '^INSERT' "$work/out")" = 135000 ] || fail "the paged dump has $(grep -c '^INSERT' "$work/out") rows"
seq 1 140000 | awk '$1 <= 65000 || $1 > 70000' >"$work/want"
sed -n "s/^INSERT INTO many  VALUES (\([0-9]*\),.*/\1/p" "$work/out" | cmp -s - "$work/want" ||
  fail "the paged dump does not have each row once, in order"
fresh pages2
run 0 "$work/many-dump.msql" load shop
run 0 /dev/null dump shop
cmp -s "$work/out" "$work/many-dump.msql" || fail "the paged dump reloaded dumps otherwise"

# Named tables only; a table that is not there.
cat >"$work/two.msql" <<'EOF'
create table a (x int)\g
create table b (y char(3))\g
insert into b values ('b')\g
EOF
fresh named
run 0 "$work/two.msql" load shop
run 0 /dev/null -q dump shop b
[ ! -s "$work/err" ] || fail "-q still wrote $(cat "$work/err")"
grep -q "^CREATE TABLE b" "$work/out" && ! grep -q "^CREATE TABLE a" "$work/out" ||
  fail "dump of a named table"
run 1 /dev/null dump shop nosuch
grep -q 'nosuch' "$work/err" || fail "the missing table is not named: $(cat "$work/err")"
run 1 /dev/null dump shop 'b; drop table b'
run 2 /dev/null dump

# Malformed files and statements the engine refuses: the line and what was
# expected, and nothing of the file left in the database.
while IFS='|' read -r text message; do
  printf '%b' "$text" >"$work/bad.msql"
  fresh bad
  run 1 "$work/bad.msql" load shop
  [ "$(cat "$work/err")" = "msqladmin: load into \"shop\" failed at line $message; nothing was loaded" ] ||
    fail "for $text: $(cat "$work/err")"
  run 0 /dev/null tables shop
  [ ! -s "$work/out" ] || fail "a failed load left tables: $(cat "$work/out")"
done <<'EOF'
create table t (x int)\\g\ninsert into t values ('open\n|3: the input ends inside the quoted value begun on line 2; expected its closing '
create table t (x int)\\g\n\ncreate table u (y strange)\\g|3: expected a type (INT, CHAR(n), TEXT(n), REAL, DATE, ...), found "strange"
create table t (x int)\\g\ninsert into t values (1,\n  bare)\\g|3: expected a value (a number, a quoted text or NULL), found "bare"
create table t (x int)\\g\ninsert into t values (1\\g|2: expected ")", found the end of the statement
create table t (x int)\\g\ncreate sequence on t step x\\g|2: expected a number, found "x"
create table t (x int)\\g\ncreate unique index i on t ()\\g|2: expected a field name, found ")"
create table t (x int)\\g\n# c\ninsert into nosuch values (1)\\g|3: Unknown table "nosuch"
create table t (x int not null)\\g\ninsert into t values (NULL)\\g|2: Field "x" cannot be null
create table t (x int)\\g\nselect * from t\0 where x = 1\\g|2: The statement text holds a NUL byte
EOF

# The progress line of load, dump, export and import: drawn on a terminal
# and cleared before the summary.
fresh csv
"$admin" -q load shop <"$work/one.msql" && "$admin" export shop alltypes >"$work/all.csv" ||
  fail "the CSV for the progress line"
fresh progress
python3 - "$admin" "$work" <<'EOF' || fail "the progress line on a terminal"
import os, pty, subprocess, sys
admin, work = sys.argv[1], sys.argv[2]
cases = [
    (["load", "shop"], "one.msql", b"Loaded 1 table, 3 rows in "),
    (["dump", "shop"], None, b"Dumped 1 table, 3 rows in "),
    (["export", "shop", "alltypes"], None, None),
    (["import", "shop", "alltypes"], "all.csv", None),
]
for args, feed, summary in cases:
    master, slave = pty.openpty()
    with open(os.path.join(work, feed) if feed else os.devnull, "rb") as given:
        done = subprocess.run([admin] + args, stdin=given, stdout=subprocess.DEVNULL,
                              stderr=slave, timeout=60)
    os.close(slave)
    shown = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    os.close(master)
    cleared = shown.endswith(b"\r\x1b[K" if summary is None else b" seconds\r\n")
    if done.returncode != 0 or b"\r1 table, 0 rows, " not in shown or not cleared \
            or (summary and summary not in shown):
        sys.exit("%s: exit %d, shown %r" % (args[0], done.returncode, shown))
EOF
echo "msqladmin dump and load: all cases passed"
