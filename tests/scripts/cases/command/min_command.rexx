/* The tessik build: MINCOMMAND puts rows under the stem MIN by default
   and reports in MINCA. */
say MINCONNECT('c1', , , 'test')
say MINCOMMAND('create table items (id int not null, name char(20))')
say MINCOMMAND("insert into items values (1, 'one')") minca.rowcount
say MINCOMMAND("insert into items values (2, 'two')") minca.rowcount
say MINCOMMAND('select id, name from items order by id') minca.rowcount
say 'MIN.ID.0' min.id.0 'MIN.ID.2' min.id.2 'MIN.NAME.1' min.name.1
say 'SQL.ID.0' symbol('SQL.ID.0')
say MINCOMMAND('', 'select name from items where id = 2') 'MIN.NAME.1' min.name.1 'MIN.NAME.0' min.name.0
say MINCOMMAND('x', 'select nosuch from items')
say 'MINCA:' minca.sqlcode minca.sqlstate minca.intcode '|'minca.interrm'|' '|'minca.sqltext'|'
say 'SQLCA.SQLCODE' symbol('SQLCA.SQLCODE')
say MINCOMMAND('x', 'select id from items where id = 1') 'X.ID.1' x.id.1 minca.rowcount
call MINDISCONNECT
say MINCOMMAND('select 1')
say 'MINCA:' minca.intcode '|'minca.interrm'|'
