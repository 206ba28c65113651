/* A one-row fetch of a statement called SQLCA with a column ROWCOUNT sets
   SQLCA.ROWCOUNT itself: the row count the call then reports must still
   replace that value, even though it is the count recorded before. */
call sqlconnect 'c', , , 'test'
call sqlcommand 'create table t (rowcount int)'
call sqlcommand 'insert into t values (42)'
call sqlprepare 'sqlca', 'select rowcount from t'
call sqlopen 'sqlca'
say 'opened: rowcount' sqlca.rowcount
say 'fetch:' sqlfetch('sqlca') 'rowcount' sqlca.rowcount
say 'fetch:' sqlfetch('sqlca') 'rowcount' sqlca.rowcount
sqlca.rowcount = 'changed by the script'
say 'fetch:' sqlfetch('sqlca') 'rowcount' sqlca.rowcount
