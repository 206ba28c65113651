/* A prepared statement runs each time it is executed: the first SQLEXECUTE
   or SQLOPEN takes the run SQLPREPARE made, every later one runs the text
   again; closing and opening a query reads its rows afresh. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table acct (id int, bal int)'
call SQLCOMMAND 'insert into acct values (7, 100)'
call tryrows "SQLPREPARE('u', 'update acct set bal = bal + 1 where id = 7')"
do 3
  call tryrows "SQLEXECUTE('u')"
end
call SQLCOMMAND 'q', 'select bal from acct'
say '   balance after 3 executes:' q.bal.1
say '-- a query closed and opened again reads its rows afresh'
call tryrows "SQLPREPARE('s', 'select bal from acct')"
call SQLCOMMAND 'update acct set bal = 200'
call tryrows "SQLOPEN('s')"
call tryrows "SQLFETCH('s')"
say '   S.BAL' s.bal '(the rows of prepare time)'
call tryrows "SQLCLOSE('s')"
call tryrows "SQLOPEN('s')"
call tryrows "SQLFETCH('s')"
say '   S.BAL' s.bal
call SQLCOMMAND 'insert into acct values (8, 5)'
call tryrows "SQLEXECUTE('s')"
call tryrows "SQLFETCH('s', 0)"
say '   S.BAL.0' s.bal.0
say '-- a close before the first open keeps the rows of the prepare'
call tryrows "SQLPREPARE('c', 'select id from acct order by id')"
call tryrows "SQLCLOSE('c')"
call tryrows "SQLOPEN('c')"
call tryrows "SQLFETCH('c', 0)"
say '   C.ID.0' c.id.0 'C.ID.1' c.id.1
say '-- SQLOPEN of a statement that gives no rows does not run it'
call tryrows "SQLOPEN('u')"
call SQLCOMMAND 'q', 'select bal from acct where id = 7'
say '   balance:' q.bal.1
exit 0
