/* SQLDESCRIBE names each column as the fill does: a name an earlier column
   has, in any case, gets the number the fill gives it, in the case the
   description holds the name; after a fetch both are upper case. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (id int not null, name char(10))'
call SQLCOMMAND "insert into t values (1, 'one')"
call SQLPREPARE 'q', 'select i.id, i.name, j.id, j.name, 1 as x, 2 as X, 3 as x_2 from t i, t j'
call describe
say 'open' SQLOPEN('q') 'fetch' SQLFETCH('q') q.id q.name q.id_2 q.name_2 q.x q.x_3 q.x_2
call describe
exit 0

describe:
  line = 'describe' SQLDESCRIBE('q')
  do i = 1 to q.column.name.0
    line = line q.column.name.i
  end
  say line
  return
