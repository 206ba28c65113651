/* Argument counts of the cursor functions, and SQLGETDATA, which takes
   anything, returns 0 and leaves SQLCA alone. */
call SQLCONNECT 'c1', , , 'test'
call make_ids 1
call SQLPREPARE 's1', 'select id from items where id >= ?'
call refused "SQLPREPARE('s2')"
call refused "SQLPREPARE('s2', 'select id from items', 'bind')"
call refused "SQLEXECUTE()"
call refused "SQLOPEN()"
call refused "SQLFETCH()"
call refused "SQLFETCH('s1', 1, 'x')"
call refused "SQLCLOSE()"
call refused "SQLCLOSE('s1', 'x')"
call refused "SQLDISPOSE()"
call refused "SQLDISPOSE('s1', 'x')"
say 'S2 was not prepared:' SQLCLOSE('s2')
call refused "SQLEXECUTE('s1', 'a', 'b', 'c')"
call refused "SQLOPEN('s1', 1)"
call refused "SQLFETCH('s1', 1)"
say '   S1.ID.1' s1.id.1
say '-- SQLGETDATA'
call SQLDISPOSE 'nosuch'
say 'after an error:' sqlca.intcode sqlca.interrm
call refused "SQLGETDATA()"
call refused "SQLGETDATA('s1', 'id', 1, 2, 3, 4)"
say 'still:' sqlca.intcode sqlca.interrm
call SQLCOMMAND 'q', 'select nosuch from items'
say 'after a database error:' sqlca.sqlcode sqlca.sqlstate sqlca.intcode sqlca.rowcount
call refused "SQLGETDATA('x')"
say 'still:' sqlca.sqlcode sqlca.sqlstate sqlca.intcode sqlca.rowcount '|'sqlca.sqltext'|'
exit 0
