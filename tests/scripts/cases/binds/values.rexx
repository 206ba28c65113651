/* Values after the text (SQLCOMMAND) or the name (SQLOPEN, SQLEXECUTE)
   are bound to the ? placemarkers in order, never pasted into the text:
   texts, numbers, quotes, 8-bit bytes and a NUL byte arrive as given; an
   omitted value and one equal to NULLSTRINGIN bind NULL. */
call SQLCONNECT 'c1', , , 'test'
call try "SQLVARIABLE('SUPPORTSPLACEMARKERS')"
call SQLCOMMAND 'create table t (id int, name text)'
ins = 'insert into t values (?, ?)'
call tryrows "SQLCOMMAND('s', ins, 1, ""O'Brien"")"
call tryrows "SQLCOMMAND('s', ins, 2, 'x''); drop table t; --')"
call tryrows "SQLCOMMAND('s', ins, 3, 'caf' || 'e9'x || '00'x || 'end')"
call tryrows "SQLCOMMAND('s', 'insert into t (name, id) values (?, ?)', , 4)"
call tryrows "SQLCOMMAND('s', ins, 5, '')"
call try "SQLVARIABLE('NULLSTRINGIN', '<null>')"
call tryrows "SQLCOMMAND('s', ins, 6, '<null>')"
call tryrows "SQLCOMMAND('s', ins, 7, '<NULL>')"
call try "SQLVARIABLE('NULLSTRINGIN', '')"
call tryrows "SQLCOMMAND('s', ins, 8, '')"
/* numbers bound as text still compare and count as numbers */
call tryrows "SQLCOMMAND('q', 'select id + ? as n from t where id = ?', '0.5', ' 7')"
say '   Q.N.1' q.n.1
call SQLVARIABLE 'NULLSTRINGOUT', '(null)'
call SQLCOMMAND 'q', 'select id, name, length(cast(name as blob)) as len from t order by id'
do i = 1 to q.id.0
  say '  ' q.id.i 'length' q.len.i 'value' c2x(q.name.i) '|' || translate(q.name.i, '..', '00e9'x) || '|'
end
/* a prepared statement with placemarkers runs when its values come */
call tryrows "SQLPREPARE('p', 'select name from t where id = ? or name = ?')"
call tryrows "SQLOPEN('p', 1, 'x''); drop table t; --')"
call tryrows "SQLFETCH('p', 0)"
say '   P.NAME.1' p.name.1 'P.NAME.2' p.name.2
call tryrows "SQLOPEN('p', 3)"
call tryrows "SQLPREPARE('u', 'update t set name = ? where id = ?')"
call tryrows "SQLEXECUTE('u', 'one', 1)"
call tryrows "SQLEXECUTE('u', 'none', 99)"
call SQLCOMMAND 'q', 'select name from t where id = 1'
say '   now' q.name.1
exit 0
