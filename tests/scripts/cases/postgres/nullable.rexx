/* SQLDESCRIBE's NULLABLE on PostgreSQL: 0 for a table's column declared
   NOT NULL (a primary key too), whether named, aliased, joined or in a
   view's row; 1 for the others and for an expression. Column names
   repeated get the fill's numbers. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCOMMAND 'create table t (id int primary key, name varchar(10) not null, note text)'
call SQLCOMMAND 'create table u (id int not null, tag text)'
call SQLCOMMAND "insert into t values (1, 'one', null)"
call SQLCOMMAND "insert into u values (1, 'x')"
call describe 'select id, name, note from t'
call describe 'select name as n, id + 1 as next, upper(name) as up from t'
call describe 'select t.id, t.name, u.id, u.tag from t join u on u.id = t.id'
call describe 'select * from t union select 2, ''two'', null'
exit 0

describe:
  parse arg text
  call SQLPREPARE 's', text
  line = text '=>' SQLDESCRIBE('s')
  do i = 1 to s.column.name.0
    line = line s.column.name.i || '=' || s.column.nullable.i
  end
  say line
  return
