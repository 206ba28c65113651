/* With connections open but none current, prepare, execute and open are
   refused while fetch, close and dispose still work; after the last
   connection is closed every lookup finds no connections. */
call SQLCONNECT 'c1', , , 'test'
call make_ids 2
call try "SQLPREPARE('s1', 'select id from items order by id')"
call try "SQLPREPARE('s2', 'select id from items order by id desc')"
call try "SQLOPEN('s1')"
call SQLCONNECT 'c2', , , 'test'
call SQLDISCONNECT 'c2'
say 'current: "'SQLDEFAULT()'"'
call try "SQLPREPARE('s3', 'select id from items')"
call try "SQLPREPARE('s1', 'select id from items')"
call try "SQLEXECUTE('s2')"
call try "SQLOPEN('s2')"
call try "SQLEXECUTE('nosuch')"
call try "SQLOPEN('')"
call try "SQLFETCH('s1')"
say '   S1.ID' s1.id
call try "SQLFETCH('s1', 0)"
say '   S1.ID.1' s1.id.1 'S1.ID.0' s1.id.0
call try "SQLFETCH('s2')"
call try "SQLCLOSE('s1')"
call try "SQLDISPOSE('s1')"
call try "SQLDEFAULT('c1')"
call try "SQLOPEN('s2')"
call try "SQLFETCH('s2')"
say '   S2.ID' s2.id
call try "SQLDISCONNECT('c1')"
call try "SQLFETCH('s2')"
call try "SQLCLOSE('s2')"
call try "SQLDISPOSE('s2')"
call try "SQLPREPARE('s2', 'select 1')"
exit 0
