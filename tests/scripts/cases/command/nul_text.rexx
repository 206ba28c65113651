/* A statement text holding a NUL byte is refused before anything is sent
   (the part before the NUL never runs alone); a NUL in a value is bound
   and read back whole. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (v text)'
call try "SQLCOMMAND(""insert into t values ('a')"" || '00'x || ""; drop table t"")"
call try "SQLPREPARE('p', 'select v from t' || '00'x)"
call try "SQLOPEN('p')"
call try "SQLCOMMAND('s', 'insert into t values (?)', 'a' || '00'x || 'b')"
call SQLCOMMAND 'q', 'select v from t'
say 'rows' q.v.0 'value' c2x(q.v.1)
call SQLPREPARE 's', 'select v from t'
call SQLOPEN 's'
call SQLFETCH 's'
say 'fetched' c2x(s.v)
exit 0
