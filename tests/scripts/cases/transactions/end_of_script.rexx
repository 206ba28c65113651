/* A script that ends inside a transaction leaves nothing of it: the
   inner script, run by the launcher as a program of its own, begins,
   inserts and ends without a commit. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (k int)'
call SQLCOMMAND 'insert into t values (1)'
call SQLDISCONNECT 'c1'
inner = 'inner.rexx'
call lineout inner, "call SQLCONNECT 'c1', , , 'test'"
call lineout inner, "call SQLCOMMAND 'begin'"
call lineout inner, "call SQLCOMMAND 'insert into t values (2)'"
call lineout inner, "call SQLCOMMAND 'q', 'select count(*) as n from t'"
call lineout inner, "say 'inner sees' q.n.1 'rows; ends without a commit'"
call lineout inner
address system '"$DORVAK"' inner
say 'inner exit code' rc
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'q', 'select count(*) as n from t'
say 'afterwards:' q.n.1 'rows'
exit 0
