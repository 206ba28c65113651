#!/bin/sh
# msqladmin_commands.sh: every msqladmin command run as a user runs it, its
# main path and its failures, with exit codes, standard output and the
# message on standard error; copy and move of a database another process has
# open; export and import round trips keeping NULL apart from the empty
# string; a bad CSV record refused with its line and nothing imported.
#
# Environment: BUILD_DIR; python3 (holds a database open).
set -u
work=$(mktemp -d)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export MSQL_DATA_DIR="$work/data"
unset XDG_DATA_HOME

# run RC STDIN ARGS...: runs msqladmin, expects exit code RC; the output is
# in $work/out and $work/err.
run() {
  rc=$1 input=$2
  shift 2
  printf '%s' "$input" | "$BUILD_DIR/bin/msqladmin" "$@" >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" -eq "$rc" ] || { cat "$work/err" >&2; fail "msqladmin $*: exit code $got, not $rc"; }
}
out_is() { printf '%s' "$1" | cmp -s - "$work/out" || { diff -u - "$work/out" <<EOT >&2
$1
EOT
  fail "standard output of the last command"; }; }
err_is() { [ "$(cat "$work/err")" = "msqladmin: $1" ] || fail "standard error: $(cat "$work/err"), not msqladmin: $1"; }
sql() { sqlite3 "$MSQL_DATA_DIR/$1.db" "$2"; }

# Databases: create (the data directory too), list, copy, move, drop.
run 0 '' create shop
out_is 'Database "shop" created.
'
sql shop "CREATE TABLE items (id INT NOT NULL, name CHAR(20), note TEXT);
          CREATE UNIQUE INDEX items_id ON items (id);
          INSERT INTO items VALUES (1, 'apple, red', 'say \"hi\"'), (2, '', NULL), (3, 'two
lines', '');"
run 0 '' copy shop spare
out_is 'Database "shop" copied to "spare".
'
run 0 '' move spare backup
out_is 'Database "spare" moved to "backup".
'
run 0 '' list
out_is 'backup
shop
'
[ "$(sql backup 'SELECT count(*) FROM items')" = 3 ] || fail "the moved copy lacks rows"
for case in "copy shop backup|Database \"backup\" already exists" \
            "move shop backup|Database \"backup\" already exists" \
            "copy nosuch other|Unknown database \"nosuch\"" \
            "move shop shop|Cannot move database \"shop\" onto itself" \
            "create shop|Database \"shop\" already exists" \
            "drop nosuch|Unknown database \"nosuch\""; do
  args=${case%%|*}
  # shellcheck disable=SC2086
  run 1 '' $args
  err_is "${case#*|}"
done
run 0 '' -f drop backup
out_is 'Database "backup" dropped
'
run 1 'n
' drop shop
out_is 'Do you really want to drop the "shop" database?  [Y/N] Database "shop" not dropped.
'

# A database another process has open is neither copied nor moved.
python3 -c '
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
db.execute("SELECT count(*) FROM items").fetchall()
open(sys.argv[2], "w").close()
time.sleep(30)' "$MSQL_DATA_DIR/shop.db" "$work/holding" &
holder=$!
for i in $(seq 100); do [ -e "$work/holding" ] && break; sleep 0.1; done
[ -e "$work/holding" ] || fail "the holding process did not start"
run 1 '' copy shop other
err_is 'Database "shop" is open in another process: not copied'
run 1 '' move shop other
err_is 'Database "shop" is open in another process: not moved'
kill "$holder"
wait "$holder" 2>/dev/null
holder=
[ ! -e "$MSQL_DATA_DIR/other.db" ] || fail "a refused copy left other.db"

# The catalogue.
run 0 '' tables shop
out_is 'items
'
run 0 '' fields shop items
out_is 'Field  Type  Length  Not null
id     INT   4       Y
name   CHAR  20      N
note   TEXT  8       N

Index     Unique  Fields
items_id  Y       id
'
run 1 '' fields shop nosuch
err_is 'Unknown table "nosuch"'
run 1 '' tables nosuch
err_is 'Unknown database "nosuch"'

# Export, and import of the export: the same rows, NULL and "" apart.
run 0 '' export shop items
out_is 'id,name,note
1,"apple, red","say ""hi"""
2,"",
3,"two
lines",""
'
cp "$work/out" "$work/items.csv"
run 1 '' export shop 'items; DROP TABLE items'
err_is "Invalid table name \"items; DROP TABLE items\": a letter or '_', then letters, digits and '_'"
sql shop "DELETE FROM items"
run 0 "$(cat "$work/items.csv")" import shop items
out_is '3 rows imported into "items".
'
[ "$(sql shop "SELECT count(*) FROM items WHERE note IS NULL")" = 1 ] || fail "NULL did not come back"
[ "$(sql shop "SELECT id FROM items WHERE note = ''")" = 3 ] || fail "the empty string did not come back"
run 0 '' export shop items
cmp -s "$work/out" "$work/items.csv" || fail "the import does not export as it was exported"

# A bad record, or a row the table refuses: its line, and no row imported.
for case in 'id,name
4,fine
5,"never closed
6,x
|3|a quoted field is not closed' \
            'id,name
4,fine
5,a,b
|3|the record has 3 fields, the header 2 fields' \
            'id,name
4,fine

|3|the record has 1 field, the header 2 fields' \
            'id,name
4,fine
1,"taken"
|3|Non unique value for unique index'; do
  input=${case%%|*}
  rest=${case#*|}
  run 1 "$input" import shop items
  err_is "import into \"items\" failed at line ${rest%%|*}: ${rest#*|}; nothing was imported"
  [ "$(sql shop 'SELECT count(*) FROM items')" = 3 ] || fail "a failed import left rows"
done
run 1 '' import shop items
err_is 'import into "items" failed: the input is empty (the first line must name the columns); nothing was imported'
# A header naming a field twice or one the table lacks: refused by name
# before any row is read.
for case in 'id,id|Field "id" is named twice in the header' \
            'id,nosuch|Unknown field "items.nosuch"'; do
  run 1 "${case%%|*}
4,x" import shop items
  err_is "import into \"items\" failed: ${case#*|}; nothing was imported"
  [ "$(sql shop 'SELECT count(*) FROM items')" = 3 ] || fail "a refused header left rows"
done

# Usage: exit code 2 and the usage text; --help and --version.
for args in "" "frobnicate" "copy shop" "fields shop" "list extra" "-x list" "-h"; do
  # shellcheck disable=SC2086
  run 2 '' $args
  grep -q '^Usage: msqladmin' "$work/err" || fail "msqladmin $args: no usage text"
done
run 0 '' --help
grep -q '^Usage: msqladmin' "$work/out" || fail "--help"
run 0 '' --version
grep -qx 'msqladmin [0-9][0-9.]*' "$work/out" || fail "--version: $(cat "$work/out")"
run 1 '' -h db.example list
grep -q '^msqladmin: host "db.example" is not reachable' "$work/err" || fail "-h host: $(cat "$work/err")"
echo "every msqladmin command does its work and refuses what it must"
