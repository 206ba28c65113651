/* Finding a named statement: before any connection, empty and bad
   names, unknown names, and names in any case. */
say '-- before any connection'
call each "'s1'"
call try "SQLPREPARE('s1', 'select 1')"
call SQLCONNECT 'c1', , , 'test'
call make_ids 1
say '-- no statement of that name'
call each "'nosuch'"
say '-- name empty'
call each "''"
call try "SQLPREPARE('', 'select id from items')"
say '-- name with garbage in it'
call each "'s 1'"
call try "SQLPREPARE('s-1', 'select id from items')"
say '-- names are case-insensitive'
call try "SQLPREPARE('s1', 'select id from items')"
call try "SQLOPEN('S1')"
call try "SQLFETCH(' s1 ')"
say '   S1.ID' s1.id
call try "SQLCLOSE('S1')"
call try "SQLDISPOSE('s1')"
call try "SQLDISPOSE('s1')"
say '-- a name of 31 characters, and a longer one cut to it'
long = 'st' || copies('_', 28) || 'x'
call try "SQLPREPARE(long || 'yyyy', 'select id from items')"
call try "SQLEXECUTE(long)"
call try "SQLFETCH(long)"
interpret 'say "   value:"' long'.ID'
call try "SQLDISPOSE(translate(long))"
say '-- a name of blanks only is the empty name'
call try "SQLPREPARE('   ', 'select id from items')"
call try "SQLOPEN(' ')"
call try "SQLFETCH('  ')"
call try "SQLDISPOSE('    ')"
call try "SQLDISPOSE('    ')"
exit 0

each:
  parse arg name
  call try "SQLEXECUTE("name")"
  call try "SQLOPEN("name")"
  call try "SQLFETCH("name")"
  call try "SQLFETCH("name", 0)"
  call try "SQLCLOSE("name")"
  call try "SQLDISPOSE("name")"
  return
