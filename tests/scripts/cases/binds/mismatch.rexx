/* A count of values that differs from the count of ? placemarkers, and a
   named placemarker, are refused before anything runs: no row of NULLs. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (a text, b text)'
call try "SQLCOMMAND('s', 'insert into t values (?, ?)')"
call try "SQLCOMMAND('s', 'insert into t values (?, ?)', 'one')"
call try "SQLCOMMAND('s', 'insert into t values (?, ?)', 'one', 'two', 'three')"
call try "SQLCOMMAND('s', 'insert into t values (1, 2)', 'one')"
call try "SQLCOMMAND('s', 'insert into t values (''?'', ?) -- ?', 'one', 'two')"
call try "SQLCOMMAND('s', 'insert into t values (:a, ?)', 'one', 'two')"
call try "SQLCOMMAND('s', 'insert into t values (@a, 1)', 'one')"
call try "SQLCOMMAND('s', 'insert into t values ($a, 1)', 'one')"
call try "SQLCOMMAND('s', 'insert into t values (?1, ?2)', 'one', 'two')"
call try "SQLPREPARE('p', 'insert into t values (:a, :b)')"
call try "SQLPREPARE('p', 'insert into t values (?, ?)')"
call try "SQLEXECUTE('p')"
call try "SQLEXECUTE('p', 'one')"
call try "SQLEXECUTE('p', 'one', 'two')"
call SQLCOMMAND 'q', 'select count(*) as n, count(a) as a from t'
say 'rows' q.n.1 'with a value' q.a.1
exit 0
