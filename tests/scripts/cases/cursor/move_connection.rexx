/* Statement names are one name space for all connections: preparing a
   name that another connection holds moves it to the current one. */
call SQLCONNECT 'c1', , , 'test'
call make_items 'one two'
call try "SQLPREPARE('s1', 'select id from items order by id')"
call try "SQLOPEN('s1')"
call try "SQLPREPARE('keep', 'select name from items order by id')"
call try "SQLCONNECT('c2', , , 'test')"
call try "SQLDEFAULT('c2')"
call try "SQLPREPARE('s1', 'select name from items order by id desc')"
call try "SQLOPEN('s1')"
call try "SQLFETCH('s1')"
say '   S1.NAME' s1.name 'S1.ID' symbol('S1.ID')
/* closing c1 takes its own statement KEEP, but not S1, which moved */
call try "SQLDISCONNECT('c1')"
call try "SQLFETCH('s1')"
say '   S1.NAME' s1.name
call try "SQLOPEN('keep')"
/* and closing c2 takes S1 */
call try "SQLCONNECT('c3', , , 'test')"
call try "SQLDISCONNECT('c2')"
call try "SQLFETCH('s1')"
exit 0
