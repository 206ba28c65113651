/* Bind values on PostgreSQL: the values after the text or name go to the
   server with the numbered placemarkers, never into the text; quotes and
   8-bit text arrive as given, an omitted value binds NULL, a value holding
   a NUL byte is refused (PostgreSQL's text cannot hold one), and the
   server checks each value against its column's type. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call try "SQLVARIABLE('SUPPORTSPLACEMARKERS')"
call try "SQLGETINFO(, 'SUPPORTSTRANSACTIONS')"
call SQLCOMMAND 'create table t (id int primary key, name text)'
ins = 'insert into t values (?, ?)'
call tryrows "SQLCOMMAND('s', ins, 1, ""O'Brien"")"
call tryrows "SQLCOMMAND('s', ins, 2, 'x''); drop table t; --')"
call tryrows "SQLCOMMAND('s', ins, 3, 'Grüße')"
call tryrows "SQLCOMMAND('s', 'insert into t (name, id) values (?, ?)', , 4)"
call tryrows "SQLCOMMAND('s', ins, 5, 'a' || '00'x || 'b')"
call tryrows "SQLCOMMAND('s', ins, 'five', 'x')"
call tryrows "SQLCOMMAND('s', ins, 1, 'again')"
call tryrows "SQLCOMMAND('s', 'select ''?'' as q, ? as v -- ?', 'only')"
say '   ' s.q.1 s.v.1
call SQLVARIABLE 'NULLSTRINGOUT', '(null)'
call SQLCOMMAND 'q', 'select id, name, octet_length(name) as len from t order by id'
do i = 1 to q.id.0
  say '  ' q.id.i q.len.i '|' || q.name.i || '|'
end
call tryrows "SQLPREPARE('p', 'select name from t where id = ? or name = ?')"
call tryrows "SQLOPEN('p', 1, 'Grüße')"
call tryrows "SQLFETCH('p', 0)"
say '   P.NAME.1' p.name.1 'P.NAME.2' p.name.2
call tryrows "SQLPREPARE('u', 'update t set name = ? where id = ?')"
call tryrows "SQLEXECUTE('u', 'one', 1)"
call tryrows "SQLEXECUTE('u', 'none', 99)"
exit 0
