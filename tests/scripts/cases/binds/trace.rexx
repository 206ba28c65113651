/* The -v call trace shows bind values as the other arguments. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (a text)'
call SQLCOMMAND 'q', 'insert into t values (?)', "O'Brien"
call SQLPREPARE 'p', 'select a from t where a = ?'
call SQLOPEN 'p', "O'Brien"
