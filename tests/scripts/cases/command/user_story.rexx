/* A script creates a table, fills it and reads it back in one call. */
call SQLCONNECT 'c1', , , 'test'
say SQLCOMMAND('create table items (id int not null, name char(20), price real)')
say SQLCOMMAND("insert into items values (1, 'apple', 0.5)")
say SQLCOMMAND("insert into items values (2, 'pear', 1.25)")
say SQLCOMMAND("insert into items values (3, 'plum', 2.75)")
say SQLCOMMAND('q', 'select id, name, price from items order by id')
say 'rows:' q.id.0 q.name.0 q.price.0 'rowcount:' sqlca.rowcount
do i = 1 to q.id.0
  say q.id.i '|'q.name.i'|' q.price.i
end
say 'sqlcode' sqlca.sqlcode 'intcode' sqlca.intcode
call SQLDISCONNECT
