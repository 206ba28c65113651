/* A statement without a result set: the server's row count goes to
   SQLCA.ROWCOUNT and no stem variable is set. */
call SQLCONNECT 'c1', , , 'test'
call try "SQLCOMMAND('u', 'create table items (id int not null, name char(20))')"
do i = 1 to 4
  call try "SQLCOMMAND('u', ""insert into items values ("i", 'n"i"')"")"
end
call try "SQLCOMMAND('u', ""update items set name = 'big' where id > 1"")"
call try "SQLCOMMAND('u', ""update items set name = 'none' where id > 99"")"
call try "SQLCOMMAND('u', 'delete from items where id < 3')"
call try "SQLCOMMAND('u', 'select id, name from items order by id')"
say '   U.ID.0' u.id.0 'U.ID.1' u.id.1 'U.NAME.2' u.name.2
exit 0

try:
  parse arg expr
  drop u.
  interpret 'res =' expr
  say expr '=> "'res'" rowcount' sqlca.rowcount 'U.ID.0' symbol('U.ID.0') 'U.NAME.1' symbol('U.NAME.1')
  if sqlca.intcode \= 0 then say '   intcode' sqlca.intcode '|'sqlca.interrm'|'
  if sqlca.sqlcode \= 0 then say '   sqlcode' sqlca.sqlcode '|'sqlca.sqlerrm'|'
  return
