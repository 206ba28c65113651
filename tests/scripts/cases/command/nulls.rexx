/* A NULL value comes back as NULLSTRINGOUT: empty by default, then the
   text the script set; values that are not NULL are left alone. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, name char(20), price real)'
call SQLCOMMAND "insert into items values (1, 'apple', null)"
call SQLCOMMAND "insert into items (id) values (2)"
call SQLCOMMAND "insert into items values (3, '', 0)"
call show
call try "SQLVARIABLE('NULLSTRINGOUT', '<null>')"
call show
call try "SQLVARIABLE('NULLSTRINGOUT', '')"
call show
exit 0

show:
  call try "SQLCOMMAND('q', 'select id, name, price from items order by id')"
  do i = 1 to q.id.0
    say '   'q.id.i '|'q.name.i'|' '|'q.price.i'|'
  end
  return
