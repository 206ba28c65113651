/* A prepared statement without a result set: the server runs it at
   prepare time; SQLEXECUTE reports its row count, SQLOPEN refuses it. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, name char(20))'
do i = 1 to 4
  call SQLCOMMAND "insert into items values ("i", 'old')"
end
call try "SQLPREPARE('upd', ""update items set name = 'new' where id > 1"")"
call try "SQLCOMMAND('q', ""select count(*) as n from items where name = 'new'"")"
say '   changed before SQLEXECUTE:' q.n.1
call try "SQLOPEN('upd')"
call try "SQLEXECUTE('upd')"
call try "SQLCOMMAND('q', ""select count(*) as n from items where name = 'new'"")"
say '   changed after SQLEXECUTE:' q.n.1
call try "SQLFETCH('upd')"
call try "SQLEXECUTE('Upd')"
call try "SQLPREPARE('del', 'delete from items where id = 4')"
call try "SQLEXECUTE('del', 'ignored', 'too')"
call try "SQLOPEN('del', 'ignored')"
call try "SQLCOMMAND('q', 'select count(*) as n from items')"
say '   rows left:' q.n.1
/* a statement the server refuses stays prepared with its new text */
call try "SQLPREPARE('upd', 'update nosuch set x = 1')"
call try "SQLEXECUTE('upd')"
call try "SQLDISPOSE('upd')"
exit 0

try:
  parse arg expr
  interpret 'res =' expr
  say expr '=> "'res'" rowcount' sqlca.rowcount
  if sqlca.intcode \= 0 then say '   intcode' sqlca.intcode '|'sqlca.interrm'|'
  if sqlca.sqlcode \= 0 then say '   sqlcode' sqlca.sqlcode sqlca.sqlstate '|'sqlca.sqlerrm'|' '|'sqlca.sqltext'|'
  return
