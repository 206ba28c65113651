/* A query of 80 columns, more than a statement keeps room for, comes
   back whole: every column's variables are set. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null)'
call SQLCOMMAND 'insert into items values (1)'
call SQLCOMMAND 'insert into items values (2)'
list = ''
do i = 1 to 80
  list = list', id *' i 'as c'i
end
say SQLCOMMAND('q', 'select' substr(list, 3) 'from items order by id')
set = 0; right = 0
do i = 1 to 80
  if symbol('Q.C'i'.0') = 'VAR' & symbol('Q.C'i'.2') = 'VAR' then set = set + 1
  if value('Q.C'i'.0') = 2 & value('Q.C'i'.1') = i & value('Q.C'i'.2') = 2 * i then right = right + 1
end
say 'columns set:' set 'with the right values:' right
say 'Q.C1.1' q.c1.1 'Q.C75.2' q.c75.2 'Q.C76.1' q.c76.1 'Q.C80.2' q.c80.2 'Q.C80.0' q.c80.0
say 'rowcount' sqlca.rowcount
