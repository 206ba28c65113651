/* A transaction still open when its connection goes (SQLDISCONNECT,
   SQLDROPFUNCS) is rolled back: nothing of it stays. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (k int)'
call SQLCOMMAND 'insert into t values (1)'
call SQLCOMMAND 'begin'
call SQLCOMMAND 'insert into t values (2)'
call try "SQLDISCONNECT('c1')"
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'q', 'select count(*) as n from t'
say 'after SQLDISCONNECT:' q.n.1 'rows'
call SQLCOMMAND 'begin'
call SQLCOMMAND 'insert into t values (3)'
call try "SQLDROPFUNCS()"
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'q', 'select count(*) as n from t'
say 'after SQLDROPFUNCS:' q.n.1 'rows'
exit 0
