/* Every named statement opens the rows of its own query, whatever was
   sent after it was prepared. */
call SQLCONNECT 'c1', , , 'test'
call make_items 'n1 n2 n3'
say '-- two statements prepared before either is opened'
call try "SQLPREPARE('a', 'select id from items order by id')"
call try "SQLPREPARE('b', 'select name from items order by id desc')"
call try "SQLOPEN('a')"
call try "SQLOPEN('b')"
call try "SQLFETCH('a', 0)"
say '   A.ID.0' a.id.0 'A.ID.1' a.id.1 'A.ID.3' a.id.3
call try "SQLFETCH('b', 0)"
say '   B.NAME.0' b.name.0 'B.NAME.1' b.name.1 'B.NAME.3' b.name.3
say '-- a command between a prepare and its open'
call try "SQLPREPARE('c', 'select id from items where id = 2')"
call try "SQLCOMMAND('q', 'select name from items where id = 3')"
say '   Q.NAME.1' q.name.1
call try "SQLCOMMAND(""insert into items values (4, 'n4')"")"
call try "SQLOPEN('c')"
call try "SQLFETCH('c')"
say '   C.ID' c.id 'C.NAME' symbol('C.NAME')
say '-- a prepare between a prepare and its execute'
call try "SQLPREPARE('d', 'select name from items where id = 1')"
call try "SQLPREPARE('e', ""update items set name = 'x' where id = 4"")"
call try "SQLEXECUTE('d')"
call try "SQLFETCH('d')"
say '   D.NAME' d.name
call try "SQLOPEN('e')"
say '-- preparing an open statement again'
call try "SQLFETCH('a', 1)"
call try "SQLPREPARE('a', 'select name from items where id = 4')"
call try "SQLOPEN('a')"
call try "SQLFETCH('a')"
say '   A.NAME' a.name
call try "SQLPREPARE('a', 'select id from items where id < 3 order by id')"
call try "SQLFETCH('a')"
call try "SQLEXECUTE('a')"
call try "SQLFETCH('a', 0)"
say '   A.ID.0' a.id.0 'A.ID.1' a.id.1 'A.ID.2' a.id.2
say '-- after a close, SQLOPEN and SQLEXECUTE run the text again'
call try "SQLCLOSE('a')"
call try "SQLOPEN('a')"
call try "SQLEXECUTE('a')"
call try "SQLFETCH('a')"
call try "SQLPREPARE('a', 'select id from items order by id desc')"
call try "SQLOPEN('a')"
call try "SQLFETCH('a')"
say '   A.ID' a.id
call try "SQLCLOSE('a')"
call try "SQLCLOSE('a')"
call try "SQLOPEN('a')"
exit 0
