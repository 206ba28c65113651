/* A failure of every kind, after an UPDATE of 2 rows, on every engine: the
   SQLSTATE of its cause, ROWCOUNT left as the UPDATE set it by a database
   error and by an internal error, and back to 0 at the next call after a
   database error. The mSQL server's answers: tests/wire/made/engines-outcomes. */
call engine_connect 'c1', 'made/engines-outcomes'
if engine \= 'replay' then do
  call SQLCOMMAND 'create table emp (id int not null, name char(20), hired date)'
  call SQLCOMMAND 'create unique index emp_id on emp (id)'
  do i = 1 to 3
    call SQLCOMMAND 'insert into emp (id, name) values (' || i || ', ''n' || i || ''')'
  end
end
call outcome 'SQLCOMMAND', 'drop table nosuch'
call outcome 'SQLCOMMAND', 'selec * from emp'
call outcome 'SQLCOMMAND', "insert into emp (id, name) values (1, 'dup')"
call outcome 'SQLCOMMAND', "insert into emp (name) values ('noid')"
call outcome 'SQLCOMMAND', 'select nosuch from emp'
call outcome 'SQLCOMMAND', "insert into emp (id, hired) values (20, '31-Foo-2000')"
call outcome 'SQLFETCH', 'nosuch'
call SQLDISCONNECT 'c1'
exit 0

outcome:
  parse arg function, argument
  call SQLCOMMAND "update emp set name = 'x' where id < 3"
  if function = 'SQLFETCH' then rc = SQLFETCH(argument)
  else rc = SQLCOMMAND('q', argument)
  say function || '(' || argument || ') =>' rc 'sqlstate' sqlca.sqlstate 'rowcount' sqlca.rowcount,
    'intcode' sqlca.intcode
  return
