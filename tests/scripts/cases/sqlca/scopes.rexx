/* The communication area a script reads is never stale: a call inside a
   procedure that does not expose SQLCA. writes the procedure's own stem,
   and the next call in the caller rewrites whatever the caller's stem
   still holds from before. */
call sqlconnect 'c', , , 'test'
call sqlcommand 'create table t (n int)'
call show 'database error', sqlcommand('bad sql')
call show 'success inside', inside("insert into t values (1)")
call show 'success after it', sqlcommand('insert into t values (2)')
call show 'internal error', sqlvariable('nosuch')
call show 'success inside', inside("insert into t values (3)")
call show 'success after it', sqlvariable('ROWLIMIT')
call show 'two rows', sqlcommand("insert into t values (4), (5)")
call show 'three rows inside', inside("insert into t values (6), (7), (8)")
call show 'three rows after it', sqlcommand('delete from t where n > 5')
exit 0

inside: procedure
  return sqlcommand(arg(1))

show:
  parse arg what, result
  say what || ':' result 'sqlcode' sqlca.sqlcode 'rowcount' sqlca.rowcount,
      'intcode' sqlca.intcode 'sqlerrm |' || sqlca.sqlerrm || '| interrm |' || sqlca.interrm || '|'
  return
