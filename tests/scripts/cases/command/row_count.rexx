/* A statement without a result set: the server's row count goes to
   SQLCA.ROWCOUNT and no stem variable is set. */
call SQLCONNECT 'c1', , , 'test'
call try_u "SQLCOMMAND('u', 'create table items (id int not null, name char(20))')"
do i = 1 to 4
  call try_u "SQLCOMMAND('u', ""insert into items values ("i", 'n"i"')"")"
end
call try_u "SQLCOMMAND('u', ""update items set name = 'big' where id > 1"")"
call try_u "SQLCOMMAND('u', ""update items set name = 'none' where id > 99"")"
call try_u "SQLCOMMAND('u', 'delete from items where id < 3')"
call try_u "SQLCOMMAND('u', 'select id, name from items order by id')"
say '   U.ID.0' u.id.0 'U.ID.1' u.id.1 'U.NAME.2' u.name.2
exit 0

/* tryrows with the stem U dropped first, then whether U.ID.0 and U.NAME.1 were set. */
try_u:
  drop u.
  call tryrows arg(1)
  say '   U.ID.0' symbol('U.ID.0') 'U.NAME.1' symbol('U.NAME.1')
  return
