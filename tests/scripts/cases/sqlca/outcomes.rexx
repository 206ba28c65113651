/* What each outcome leaves in SQLCA., and what the next call clears. */
call sqlconnect 'c', , , 'test'
call sqlcommand 'create table t (n int)'
do i = 1 to 3
  call sqlcommand 'insert into t values (' || i || ')'
end
call try 'select', sqlcommand('select n from t')
call try 'internal error', sqlvariable('nosuch')
call try 'success after it', sqlvariable('ROWLIMIT')
call try 'internal error', sqlvariable('nosuch')
call try 'another one', sqlvariable('ROWLIMIT', 'x')
call try 'database error', sqlcommand('bad sql')
call try 'success after it', sqlvariable('ROWLIMIT')
call try 'select', sqlcommand('select n from t')
call try 'database error', sqlcommand('bad sql')
call try 'internal error after it', sqlvariable('ROWLIMIT', '-1')
call try 'LOADFUNCS keeps it', sqlloadfuncs()
call try 'select', sqlcommand('select n from t')
call try 'internal error', sqlvariable('nosuch')
call try 'DROPFUNCS keeps it', sqldropfuncs()
/* The package starts afresh: its first call clears everything. */
call try 'first call again', sqlvariable('ROWLIMIT')
exit

try: procedure expose sqlca.
  parse arg what, result
  say what || ':' result
  say '  SQLCODE=' || sqlca.sqlcode 'SQLERRM=[' || sqlca.sqlerrm || ']',
      'SQLTEXT=[' || sqlca.sqltext || ']' 'SQLSTATE=[' || sqlca.sqlstate || ']'
  say '  INTCODE=' || sqlca.intcode 'INTERRM=[' || sqlca.interrm || ']',
      'ROWCOUNT=' || sqlca.rowcount
  return
