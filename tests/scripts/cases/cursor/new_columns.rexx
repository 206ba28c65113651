/* The columns of a result are read once, at its first fetch: a statement
   prepared again with other columns, or closed and opened again, fetches
   under the names of its new result. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table acct (id int, bal int, owner char(8))'
call SQLCOMMAND "insert into acct values (7, 100, 'ann')"
call SQLCOMMAND "insert into acct values (8, 5, 'bob')"
say 'prepare' SQLPREPARE('s', 'select id from acct order by id') 'open' SQLOPEN('s')
say 'fetch' SQLFETCH('s') 'S.ID' s.id
say 'prepare' SQLPREPARE('s', 'select owner, bal from acct order by id') 'open' SQLOPEN('s')
say 'fetch' SQLFETCH('s') 'S.OWNER' s.owner 'S.BAL' s.bal
say 'fetch' SQLFETCH('s') 'S.OWNER' s.owner 'S.BAL' s.bal
say 'close' SQLCLOSE('s') 'open' SQLOPEN('s')
say 'fetch' SQLFETCH('s') 'S.OWNER' s.owner 'S.BAL' s.bal
say 'describe' SQLDESCRIBE('s', 'd') d.column.name.1 d.column.name.2
say 'prepare' SQLPREPARE('s', 'select bal + id from acct order by id') 'open' SQLOPEN('s')
say 'fetch' SQLFETCH('s', 2) 'rows' sqlca.rowcount
say 'describe' SQLDESCRIBE('s', 'e') e.column.name.0
exit 0
