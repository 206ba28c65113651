#!/bin/sh
# msqladmin_server.sh: msqladmin -h with a PostgreSQL server's address:
# create, list, copy, move, tables, fields, export and an all-or-nothing
# import, drop; an unknown database refused.
#
# Environment: BUILD_DIR; DORVAK_PG_DIR (the server of pg_server.py).
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
host=$(cat "$DORVAK_PG_DIR/uri") || fail "no server in $DORVAK_PG_DIR"
export PGUSER=dorvak
admin() { "$BUILD_DIR/bin/msqladmin" -h "$host" "$@"; }
expect() {  # expect WANTED COMMAND...: the command's standard output and status 0
  wanted=$1
  shift
  got=$("$@" 2>&1) || fail "$*: $got"
  [ "$got" = "$wanted" ] || fail "$*: got
$got
wanted
$wanted"
}
import_csv() { printf '%b' "$2" | admin import "$1" items; }  # import_csv DB CSV
data_rows() { admin export "$1" items | tail -n +2 | wc -l; }
db=adm_$$
admin -f drop "$db" >/dev/null 2>&1
trap 'admin -f drop "$db" >/dev/null 2>&1; admin -f drop "${db}_moved" >/dev/null 2>&1' EXIT

expect "Database \"$db\" created." admin create "$db"
admin list | grep -qx "$db" || fail "list does not show $db"
# A table made with a statement through the package's own client.
cat >"$DORVAK_PG_DIR/$db.rexx" <<EOT
call SQLCONNECT 'c', , , '$db', '$host'
exit SQLCOMMAND('create table items (id int primary key, name varchar(20))')
EOT
"$BUILD_DIR/bin/dorvak" "$DORVAK_PG_DIR/$db.rexx" || fail "create table"
rm -f "$DORVAK_PG_DIR/$db.rexx"
expect "items" admin tables "$db"
expect "Field  Type  Length  Not null
id     INT   4       Y
name   CHAR  20      N

Index       Unique  Fields
items_pkey  Y       id" admin fields "$db" items
expect "2 rows imported into \"items\"." import_csv "$db" 'id,name\n1,apple\n2,"a ""b"""\n'
import_csv "$db" 'id,name\n3,pear\n1,dup\n' 2>"$DORVAK_PG_DIR/$db.err" &&
  fail "an import with a duplicate key passed"
grep -q 'failed at line 3: duplicate key value violates unique constraint "items_pkey". Key (id)=(1) already exists. Nothing was imported' \
  "$DORVAK_PG_DIR/$db.err" || fail "import message: $(cat "$DORVAK_PG_DIR/$db.err")"
rm -f "$DORVAK_PG_DIR/$db.err"
expect 'id,name
1,apple
2,"a ""b"""' admin export "$db" items
expect "Database \"$db\" copied to \"${db}_copy\"." admin copy "$db" "${db}_copy"
expect "Database \"${db}_copy\" moved to \"${db}_moved\"." admin move "${db}_copy" "${db}_moved"
expect "2" data_rows "${db}_moved"
expect "Database \"${db}_moved\" dropped" admin -f drop "${db}_moved"
expect "Database \"$db\" dropped" admin -f drop "$db"
admin -f drop "$db" 2>"$DORVAK_PG_DIR/$db.err" && fail "dropping a dropped database passed"
grep -q "database \"$db\" does not exist" "$DORVAK_PG_DIR/$db.err" || fail "drop message"
rm -f "$DORVAK_PG_DIR/$db.err"
echo "msqladmin on PostgreSQL: all commands passed"
