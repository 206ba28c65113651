/* The six attributes for each datatype of the server, for NOT NULL
   columns, and for expression columns, whose type follows their values. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table kinds (c char(12) not null, i int, r real, t text(300), d date,' ,
                'tm time, u uint not null, m money, k ident)'
call SQLCOMMAND "insert into kinds values ('abc', 1, 1.5, 'long text', '2-Jan-2000', '12:30:00', 7, 9.99, 42)"
call describe 'select * from kinds'
call describe "select 1 + 1, 'abcd', 2.5, null, c || 'x' as joined from kinds"
call describe 'select count(*) as n, max(r) as top from kinds'
exit 0

describe:
  parse arg text
  say text
  say '   prepare' SQLPREPARE('st', text) 'describe' SQLDESCRIBE('st', 'd')
  do i = 1 to d.column.name.0
    say '  ' left(d.column.name.i, 8) left(d.column.type.i, 6) d.column.size.i d.column.precision.i ,
        d.column.scale.i d.column.nullable.i
  end
  return
