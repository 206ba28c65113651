/* A database error carries the server's SQLSTATE and primary message, so a
   script tells a duplicate key from a missing table without reading the
   English; after it the connection works on. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCOMMAND 'create table items (id int primary key, name text not null, qty int check (qty > 0))'
call SQLCOMMAND "insert into items values (1, 'apple', 3)"
bad.1 = "insert into items values (1, 'pear', 1)"
bad.2 = "insert into items values (2, null, 1)"
bad.3 = "insert into items values (2, 'pear', 0)"
bad.4 = "select * from nosuch"
bad.5 = "select nosuch from items"
bad.6 = "selec 1"
bad.7 = "select 1/0"
bad.8 = "select 'x'::int"
bad.9 = "select 1; select 2"
bad.0 = 9
do i = 1 to bad.0
  call try "SQLCOMMAND(bad." || i || ")"
end
say '-- statement_timeout cancels the statement, the connection stays'
call SQLCOMMAND 'set statement_timeout = 50'
call try "SQLCOMMAND('select pg_sleep(1)')"
call SQLCOMMAND 'set statement_timeout = 0'
call tryrows "SQLCOMMAND('q', 'select name from items')"
say '   ' q.name.1
exit 0
