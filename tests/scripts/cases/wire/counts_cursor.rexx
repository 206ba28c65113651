/* SQLCA.ROWCOUNT takes the number the server reports (rows changed by an
   UPDATE, 0 when none); a cursor fetches a server's rows one by one;
   ROWLIMIT cuts a result into a stem. */
call replay '10-update-count 24-limit-offset-order'
call try "SQLCONNECT('c1', 'root', , 'wire', replay.host)"
call tryrows "SQLCOMMAND('u', ""update emp set dept = 'mgmt' where dept = 'ops'"")"
call tryrows "SQLCOMMAND('u', ""update emp set dept = 'x' where id = 99"")"
call try "SQLDISCONNECT('c1')"
call try "SQLCONNECT('c2', 'root', , 'wire', replay.host)"
call try "SQLPREPARE('s', 'select id, name from emp order by id desc limit 2')"
call try "SQLOPEN('s')"
do while SQLFETCH('s') > 0
  say '   fetched' s.id '|' || s.name || '|'
end
call try "SQLCLOSE('s')"
call try "SQLVARIABLE('ROWLIMIT', 1)"
call tryrows "SQLCOMMAND('q', 'select id, name from emp order by id limit 2 offset 1')"
say '   Q.ID.0' q.id.0 'Q.NAME.1' q.name.1
call try "SQLVARIABLE('ROWLIMIT', 0)"
call tryrows "SQLCOMMAND('q', 'select id from emp limit 0')"
say '   Q.ID.0' q.id.0 'Q.ID.6' q.id.6
call try "SQLDISCONNECT('c2')"
exit 0
