/* Closing a connection releases the statements it owns and no others. */
call SQLCONNECT 'c1', , , 'test'
call make_items 'one two'
call try "SQLPREPARE('a1', 'select id from items')"
call try "SQLOPEN('a1')"
call try "SQLPREPARE('a2', 'select name from items')"
call try "SQLCONNECT('c2', , , 'test')"
call try "SQLPREPARE('b1', 'select id, name from items')"
call try "SQLOPEN('b1')"
call try "SQLPREPARE('b2', 'select name from items where id = 2')"
call try "SQLFETCH('b1')"
say '   B1.ID' b1.id 'B1.NAME' b1.name
call try "SQLDISCONNECT('c1')"
call try "SQLFETCH('a1')"
call try "SQLDISPOSE('a2')"
call try "SQLFETCH('b1')"
say '   B1.ID' b1.id 'B1.NAME' b1.name
call try "SQLOPEN('b2')"
call try "SQLFETCH('b2')"
say '   B2.NAME' b2.name
call try "SQLDISPOSE('b1')"
call try "SQLDISCONNECT()"
call try "SQLFETCH('b2')"
exit 0
