/* A prepared statement without a result set: the server runs it at
   prepare time; the first SQLEXECUTE reports its row count, SQLOPEN
   refuses it (without running it); values for a text without
   placemarkers are refused. */
call SQLCONNECT 'c1', , , 'test'
call make_items 'old old old old'
call tryrows "SQLPREPARE('upd', ""update items set name = 'new' where id > 1"")"
call tryrows "SQLCOMMAND('q', ""select count(*) as n from items where name = 'new'"")"
say '   changed before SQLEXECUTE:' q.n.1
call tryrows "SQLOPEN('upd')"
call tryrows "SQLEXECUTE('upd')"
call tryrows "SQLCOMMAND('q', ""select count(*) as n from items where name = 'new'"")"
say '   changed after SQLEXECUTE:' q.n.1
call tryrows "SQLFETCH('upd')"
call tryrows "SQLEXECUTE('Upd')"
call tryrows "SQLPREPARE('del', 'delete from items where id = 4')"
call tryrows "SQLEXECUTE('del', 'ignored', 'too')"
call tryrows "SQLOPEN('del', 'ignored')"
call tryrows "SQLCOMMAND('q', 'select count(*) as n from items')"
say '   rows left:' q.n.1
/* a statement the server refuses stays prepared with its new text */
call tryrows "SQLPREPARE('upd', 'update nosuch set x = 1')"
call tryrows "SQLEXECUTE('upd')"
call tryrows "SQLDISPOSE('upd')"
exit 0
