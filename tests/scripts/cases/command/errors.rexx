/* Commands that fail: no connection, a statement the server rejects, an
   empty statement, and a call without arguments. */
call try "SQLCOMMAND('select 1')"
call try "SQLCOMMAND('q', 'select 1')"
call SQLCONNECT 'c1', , , 'test'
call try "SQLCOMMAND('create table items (id int not null, name char(20))')"
call try "SQLCOMMAND(""insert into items values (1, 'one')"")"
call try "SQLCOMMAND('q', 'select nosuchcolumn from items')"
call try "SQLCOMMAND('q', 'selec id from items')"
call try "SQLCOMMAND('q', 'insert into nosuchtable values (1)')"
call try "SQLCOMMAND('q', '')"
call try "SQLCOMMAND('q', , 'x')"
/* the third and later arguments are ignored */
call try "SQLCOMMAND('q', 'select id, name from items', 'bind me', 42)"
say '   Q.ID.1' q.id.1 'Q.NAME.1' q.name.1 'Q.ID.0' q.id.0
call try "SQLCOMMAND('q', ""update items set name = 'uno'"", 'x')"
/* a question mark is sent as it is: no placemarker is substituted */
call try "SQLCOMMAND('q', ""insert into items values (2, 'why?')"")"
call try "SQLCOMMAND('q', 'select name from items where id = 2', 'bound')"
say '   Q.NAME.1' q.name.1
call try "SQLCOMMAND('q', 'select name from items where id = ?', '2')"
call try "SQLCOMMAND('q', 'select ? from items')"
say '   Q.?.0' q.?.0 'Q.?.1 |'q.?.1'|'
/* with connections open but none current */
call SQLCONNECT 'c2', , , 'test'
call SQLDISCONNECT 'c2'
call try "SQLCOMMAND('q', 'select 1')"
call SQLDISCONNECT 'c1'
call try "SQLCOMMAND('q', 'select 1')"
call refused "SQLCOMMAND()"
exit 0

try:
  parse arg expr
  interpret 'res =' expr
  say expr '=> "'res'" rowcount' sqlca.rowcount
  if sqlca.intcode \= 0 then say '   intcode' sqlca.intcode '|'sqlca.interrm'|'
  if sqlca.sqlcode \= 0 then say '   sqlcode' sqlca.sqlcode 'sqlstate' sqlca.sqlstate 'sqlerrm |'sqlca.sqlerrm'| sqltext |'sqlca.sqltext'|'
  return

refused:
  parse arg expr
  signal on syntax name refused.caught
  interpret 'res =' expr
  say expr '=> accepted, result "'res'"'
  return
refused.caught:
  say expr '=> Error' rc':' errortext(rc)
  return
