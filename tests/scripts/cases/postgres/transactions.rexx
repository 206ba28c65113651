/* Transactions on PostgreSQL are real: BEGIN, COMMIT and ROLLBACK through
   SQLCOMMAND, and SQLCOMMIT and SQLROLLBACK, seen from a second
   connection; a COMMIT after a failed statement does not pass for a save;
   an open transaction is rolled back at disconnect. */
db = value('DORVAK_PG_DB', , 'ENVIRONMENT')
host = value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCONNECT 'w', , , db, host
call SQLCONNECT 'r', , , db, host
call SQLDEFAULT 'w'
call SQLCOMMAND 'create table items (id int primary key)'
call try "SQLCOMMAND('begin')"
call try "SQLCOMMAND('insert into items values (1)')"
call seen
call try "SQLCOMMAND('commit')"
call seen
call try "SQLCOMMAND('begin')"
call try "SQLCOMMAND('insert into items values (2)')"
call try "SQLCOMMAND('rollback')"
call seen
say '-- SQLCOMMIT and SQLROLLBACK'
call try "SQLCOMMAND('begin')"
call try "SQLCOMMAND('insert into items values (10)')"
call try "SQLCOMMIT()"
call seen
call try "SQLCOMMAND('begin')"
call try "SQLCOMMAND('insert into items values (11)')"
call try "SQLROLLBACK()"
call seen
call try "SQLCOMMIT()"
call try "SQLCOMMAND('begin')"
call try "SQLCOMMAND('insert into items values (10)')"
call try "SQLCOMMIT()"
call seen
say '-- a failed statement dooms its transaction'
call try "SQLCOMMAND('begin')"
call try "SQLCOMMAND('insert into items values (3)')"
call try "SQLCOMMAND('insert into items values (1)')"
call try "SQLCOMMAND('insert into items values (4)')"
call try "SQLCOMMAND('commit')"
call seen
say '-- disconnect rolls back'
call try "SQLCOMMAND('begin')"
call try "SQLCOMMAND('insert into items values (5)')"
call try "SQLDISCONNECT('w')"
call seen
exit 0

/* What the reading connection sees, then back to the writing one. */
seen:
  call SQLDEFAULT 'r'
  call SQLCOMMAND 'q', 'select id from items order by id'
  list = ''
  do n = 1 to q.id.0
    list = list q.id.n
  end
  say '   seen:' q.id.0 'rows' || list
  call SQLDEFAULT 'w'
  return
