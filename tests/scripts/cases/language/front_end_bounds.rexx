/* What the front end must not let a statement do to its own state: take a
   sequence out of mSQL's UINT range (a step or value outside 0 to
   4294967295 is refused naming it; a sequence that would pass the end
   fails instead of wrapping), or make, change or drop what bears the names
   of its own bookkeeping (tables beginning with _msql_, hidden columns and
   case-pattern names holding ':'), in mSQL's statements or SQLite's.
   Reading them is harmless and works; a user's trigger that changes them
   fails the statement that fires it. A delete that SQLite reads as
   written (WITH ... DELETE, DELETE ... RETURNING), one that a user's
   trigger makes (of rows there before or made by the same statement), and
   one that REPLACE makes keep _rowid's rule as mSQL's DELETE does: no row
   number is given again. One row per
   statement. */
call SQLCONNECT 'c1', , , 'test'
rows.1 = "create table t (k int)"
rows.2 = "create sequence on t step 2147483647 value 4294967290"
rows.3 = "drop sequence from t"
rows.4 = "create sequence on t step -1"
rows.5 = "create sequence on t value 9223372036854775807"
rows.6 = "create sequence on t value 4294967296"
rows.7 = "create sequence on t step 1" || copies('0', 60)
rows.8 = "create sequence on t step 2 value 4294967293"
rows.9 = "select _seq from t"
rows.10 = "insert into t values (1)"
rows.11 = "select _seq as s from t"
rows.12 = "select _seq as s from t"
rows.13 = "select _seq as s from t"
rows.14 = "create table a (r real, k int)"
rows.15 = "insert into a values (1.50, 1)"
rows.16 = "drop table _msql_sequence"
rows.17 = "delete from _msql_stamps_a"
rows.18 = "DELETE FROM _msql_stamps_a WHERE 1"
rows.19 = "update _msql_sequence set value = 0"
rows.20 = 'create table "T:1" (k int)'
rows.21 = 'CREATE TABLE IF NOT EXISTS "x:y" (k)'
rows.22 = 'UPDATE a SET "r:decimals" = 9'
rows.23 = 'ALTER TABLE a ADD COLUMN "q:decimals" INT'
rows.24 = 'CREATE INDEX "_msql_i" ON a (k)'
rows.25 = "CREATE TRIGGER _msql_stamp_x AFTER INSERT ON a BEGIN SELECT 1; END"
rows.26 = "DROP TRIGGER _msql_stamp_insert_a"
rows.27 = "select count(*) as s from _msql_sequence"
rows.28 = "select r as s from a"
rows.29 = 'ALTER TABLE a RENAME COLUMN k TO "k:1"'
rows.30 = 'ALTER TABLE a RENAME TO _msql_rowid'
rows.31 = 'ALTER TABLE a ADD "_msql_x" INT'
rows.32 = 'CREATE VIEW v2 ("x:y") AS SELECT 1'
rows.33 = 'CREATE TABLE c2 AS SELECT k AS "k:decimals" FROM t'
rows.34 = 'CREATE VIEW v3 AS SELECT k, K FROM a'
rows.35 = 'CREATE TABLE c4 AS SELECT k AS kk FROM t'
rows.36 = 'CREATE TRIGGER u AFTER INSERT ON a BEGIN DELETE FROM _msql_sequence; END'
rows.37 = "insert into a values (2.5, 2)"
rows.38 = 'DROP TRIGGER u'
rows.39 = "DROP TABLE IF EXISTS a"
rows.40 = "create table T (k int)"
rows.41 = "create table r (k int)"
rows.42 = "insert into r values (1)"
rows.43 = "insert into r values (2)"
rows.44 = "DELETE FROM r WHERE k = 2 RETURNING k"
rows.45 = "insert into r values (3)"
rows.46 = "select _rowid as s from r where k = 3"
rows.47 = "WITH x AS (SELECT 3 AS k) DELETE FROM r WHERE k IN (SELECT k FROM x)"
rows.48 = "WITH x AS (SELECT 3 AS k) DELETE FROM r WHERE k IN (SELECT k FROM x)"
rows.49 = "insert into r values (4)"
rows.50 = "select _rowid as s from r where k = 4"
rows.51 = "create table h (k int)"
rows.52 = "insert into h values (1)"
rows.53 = "insert into h values (2)"
rows.54 = "CREATE TRIGGER hd AFTER DELETE ON r BEGIN DELETE FROM h WHERE k = 2; END"
rows.55 = "delete from r where k = 4"
rows.56 = "insert into h values (3)"
rows.57 = "select _rowid as s from h where k = 3"
rows.58 = "CREATE TRIGGER hi AFTER INSERT ON h WHEN new.k = 5 BEGIN DELETE FROM h WHERE k = 5; END"
rows.59 = "insert into h values (5)"
rows.60 = "insert into h values (6)"
rows.61 = "select _rowid as s from h where k = 6"
rows.62 = "create table p (k int)"
rows.63 = "create unique index pk on p (k)"
rows.64 = "insert into p values (1)"
rows.65 = "insert into p values (2)"
rows.66 = "insert into p values (3)"
rows.67 = "UPDATE OR REPLACE p SET k = 3 WHERE k = 1"
rows.68 = "insert into p values (4)"
rows.69 = "select _rowid as s from p where k = 4"
rows.70 = "INSERT OR REPLACE INTO p (rowid, k) VALUES (9, 4)"
rows.71 = "DELETE FROM p WHERE k = 4"
rows.72 = "insert into p values (5)"
rows.73 = "select _rowid as s from p where k = 5"
rows.74 = "INSERT INTO p VALUES (5) ON CONFLICT (k) DO NOTHING"
rows.75 = "insert into p values (8)"
rows.76 = "select _rowid as s from p where k = 8"
rows.77 = "INSERT INTO p VALUES (8) ON CONFLICT (k) DO UPDATE SET k = 9"
rows.78 = "select _rowid as s from p where k = 9"
rows.0 = 78
do i = 1 to rows.0
  rc = SQLCOMMAND('q', rows.i)
  line = rows.i '=>' rc
  if rc < 0 then line = line '|' || sqlca.sqlerrm || '|'
  else if symbol('q.s.1') = 'VAR' then line = line q.s.1
  say line
  drop q.
end
exit 0
