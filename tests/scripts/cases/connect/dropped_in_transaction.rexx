/* Inside a transaction the statements run on, and the commit is what
   fails when the database was dropped (or dropped and made again) under
   the connection: it is rolled back and says so, whether it comes through
   SQL or through SQLCOMMIT. From then on every statement on the connection
   fails the same way, and no transaction is left open. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (k int)'
call SQLCOMMAND 'begin'
call SQLCOMMAND 's', 'insert into t values (?)', 1
address system '"$MSQLADMIN" -f drop test >/dev/null'
call try "SQLCOMMAND('s', 'insert into t values (?)', 2)"
call try "SQLCOMMAND('commit')"
call SQLDISCONNECT 'c1'

address system '"$MSQLADMIN" create test >/dev/null'
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (k int)'
call SQLCOMMAND 'begin'
call SQLCOMMAND 's', 'insert into t values (?)', 3
address system '"$MSQLADMIN" -f drop test >/dev/null; "$MSQLADMIN" create test >/dev/null'
call try "SQLCOMMIT()"
call try "SQLCOMMAND('s', 'insert into t values (?)', 9)"
call try "SQLCOMMAND('q', 'select count(*) as n from t')"
call try "SQLCOMMIT()"
call try "SQLROLLBACK()"
call SQLDISCONNECT 'c1'
call SQLCONNECT 'c1', , , 'test'
call try "SQLCOMMAND('q', 'select count(*) as n from t')"
exit 0
