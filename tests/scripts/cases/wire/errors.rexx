/* The server's own messages reach SQLCA.SQLERRM, and the connection goes
   on after each. SQLGETINFO names the server and the version its greeting
   gave; the password argument is not sent (mSQL has none). */
call replay '12-syntax-error'
call try "SQLCONNECT('c1', 'root', 'secret', 'wire', replay.host)"
call try "SQLGETINFO(, 'DBMSNAME')"
call try "SQLGETINFO(, 'DBMSVERSION')"
call tryrows "SQLCOMMAND('q', 'selec * from emp')"
call tryrows "SQLCOMMAND('q', 'select * from emp where')"
call tryrows "SQLCOMMAND('q', ""select name from emp where name = 'unterminated"")"
call try "SQLDISCONNECT('c1')"
exit 0
