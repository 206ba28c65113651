/* Which stem receives a query's rows: the build prefix when there is
   one argument or the first is empty, else the first argument in upper
   case; a stem of blanks only is the empty name, which the interpreter
   refuses as a variable name. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, name char(20))'
call SQLCOMMAND "insert into items values (7, 'seven')"
call SQLCOMMAND "insert into items values (8, 'eight')"
call try "SQLCOMMAND('select id from items order by id')"
say '   SQL.ID.1' sql.id.1 'SQL.ID.2' sql.id.2 'SQL.ID.0' sql.id.0
drop sql.
call try "SQLCOMMAND('', 'select name from items order by id')"
say '   SQL.NAME.1' sql.name.1 'SQL.NAME.0' sql.name.0 'SQL.ID.0' symbol('SQL.ID.0')
call try "SQLCOMMAND('lower', 'select id from items where id = 8')"
say '   LOWER.ID.1' lower.id.1 'LOWER.ID.0' lower.id.0
call try "SQLCOMMAND('  Mixed  ', 'select id from items where id = 7')"
say '   MIXED.ID.1' mixed.id.1 'MIXED.ID.0' mixed.id.0
call try "SQLCOMMAND('a.b', 'select name from items where id = 7')"
say '   A.B.NAME.1' a.b.name.1 'A.B.NAME.0' a.b.name.0
call try "SQLCOMMAND('a b', 'select id from items')"
call try "SQLCOMMAND('a-b', 'select id from items')"
call try "SQLCOMMAND('   ', 'select id from items')"
call try "SQLCOMMAND('   ', 'select id from items where id < 0')"
call try "SQLCOMMAND('   ', ""insert into items values (9, 'nine')"")"
say '   rowcount' sqlca.rowcount
call try "SQLCOMMAND('n', 'select count(*) as n from items')"
say '   N.N.1' n.n.1
exit 0
