/* Reads on every engine: SQLDESCRIBE names a join's columns as the fill
   does (ID, NAME, ID_2, NAME_2) with NULLABLE 0 for the NOT NULL field; a
   DATE literal compares by date in a plain SELECT and in the forms the
   embedded engine leaves to SQLite (the mSQL server has none of them);
   bind values where the engine binds them. Rows dated 2027, 2026 and 2025:
   "before 03-Dec-2026" is rows 2 and 3. The mSQL server's answers:
   tests/wire/made/engines-reads. */
call engine_connect 'c1', 'made/engines-reads'
if engine \= 'replay' then do
  call SQLCOMMAND 'create table emp (id int not null, name char(20), hired date)'
  call SQLCOMMAND "insert into emp values (1, 'n1', '01-Jan-2027')"
  call SQLCOMMAND "insert into emp values (2, 'n2', '01-Jan-2026')"
  call SQLCOMMAND "insert into emp values (3, 'n3', '05-Mar-2025')"
end
call SQLPREPARE 'j', 'select e.id, e.name, f.id, f.name from emp e, emp f where e.id = f.id and e.id = 1'
say 'describe' SQLDESCRIBE('j')
do i = 1 to j.column.name.0
  say '  ' j.column.name.i j.column.type.i j.column.size.i 'nullable' j.column.nullable.i
end
call SQLOPEN 'j'
call SQLFETCH 'j'
say 'fetched' j.id j.name j.id_2 j.name_2
call SQLDISPOSE 'j'
call ids "select id from emp where hired < '03-Dec-2026' order by id"
if engine = 'replay' then
  say 'subqueries, UNION, WITH and INSERT ... SELECT: not on an mSQL server'
else do
  call ids "select id from emp where id in (select id from emp where hired < '03-Dec-2026') order by id"
  call ids "select id from emp where hired < '03-Dec-2026' union select id from emp where id = 1 order by id"
  call ids "with x as (select id from emp where hired < '03-Dec-2026') select id from x order by id"
  call SQLCOMMAND "insert into emp select 9, 'n9', '02-Feb-2020'"
  call ids "select id from emp where hired < '01-Jan-2021' order by id"
end
say 'bind' SQLCOMMAND('q', 'select name from emp where id = ?', 2) sqlca.intcode q.name.1
call SQLDISCONNECT 'c1'
exit 0

ids:
  parse arg text
  line = text '=>' SQLCOMMAND('q', text) || ':'
  do i = 1 to q.id.0
    line = line q.id.i
  end
  say line
  return
