/* Each connection runs its commands on a statement of its own, apart
   from the named statements, one of which may be called DEFAULT. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, name char(20))'
call SQLCOMMAND "insert into items values (1, 'one')"
call SQLCOMMAND "insert into items values (2, 'two')"
call try "SQLPREPARE('default', 'select name from items order by id')"
call try "SQLOPEN('DEFAULT')"
call try "SQLCOMMAND('a', 'select id from items order by id desc')"
say '   A.ID.1' a.id.1 'A.ID.0' a.id.0
call try "SQLCONNECT('c2', , , 'test')"
call try "SQLCOMMAND(""insert into items values (3, 'three')"")"
call try "SQLCOMMAND('b', 'select nosuch from items')"
call try "SQLDEFAULT('c1')"
call try "SQLCOMMAND('a', 'select count(*) as n from items')"
say '   A.N.1' a.n.1
call try "SQLFETCH('default')"
say '   DEFAULT.NAME' default.name
call try "SQLDEFAULT('c2')"
call try "SQLCOMMAND('b', 'select id from items where id = 3')"
say '   B.ID.1' b.id.1 'B.ID.0' b.id.0
call try "SQLFETCH('default', 0)"
say '   DEFAULT.NAME.1' default.name.1 'DEFAULT.NAME.0' default.name.0
exit 0

try:
  parse arg expr
  interpret 'res =' expr
  say expr '=> "'res'" rowcount' sqlca.rowcount
  if sqlca.intcode \= 0 then say '   intcode' sqlca.intcode '|'sqlca.interrm'|'
  if sqlca.sqlcode \= 0 then say '   sqlcode' sqlca.sqlcode '|'sqlca.sqlerrm'|'
  return
