/* What each outcome leaves in SQLCA., and what the next call clears. */
call sqlconnect 'c', , , 'test'
call sqlcommand 'create table t (n int)'
do i = 1 to 3
  call sqlcommand 'insert into t values (' || i || ')'
end
call outcome 'select', sqlcommand('select n from t')
call outcome 'internal error', sqlvariable('nosuch')
call outcome 'success after it', sqlvariable('ROWLIMIT')
call outcome 'internal error', sqlvariable('nosuch')
call outcome 'another one', sqlvariable('ROWLIMIT', 'x')
call outcome 'database error', sqlcommand('bad sql')
call outcome 'success after it', sqlvariable('ROWLIMIT')
call outcome 'select', sqlcommand('select n from t')
call outcome 'database error', sqlcommand('bad sql')
call outcome 'internal error after it', sqlvariable('ROWLIMIT', '-1')
call outcome 'LOADFUNCS keeps it', sqlloadfuncs()
call outcome 'select', sqlcommand('select n from t')
call outcome 'internal error', sqlvariable('nosuch')
call outcome 'DROPFUNCS keeps it', sqldropfuncs()
/* The package starts afresh: its first call clears everything. */
call outcome 'first call again', sqlvariable('ROWLIMIT')
exit

outcome: procedure expose sqlca.
  parse arg what, result
  say what || ':' result
  call showca '  '
  return
