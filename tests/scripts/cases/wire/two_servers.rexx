/* Connections to two servers at once beside the embedded engine: each has
   its own version, the servers' DATATYPES list their types, and the
   statements of one do not disturb the other. */
call replay '12-syntax-error'
new = replay.host
replay.socket = 'old.sock'
call replay '--greeting "0:23:2.0.11\n" 13-unknown-table'
old = replay.host
call try "SQLCONNECT('new', 'root', , 'wire', new)"
call try "SQLCONNECT('local', , , 'test')"
call try "SQLGETINFO('new', 'DBMSVERSION')"
call try "SQLGETINFO('local', 'DATATYPES')"
call try "SQLGETINFO('new', 'DATATYPES')"
call try "SQLDEFAULT('new')"
call tryrows "SQLCOMMAND('q', 'selec * from emp')"
call try "SQLCONNECT('old', 'root', , 'wire', old)"
call try "SQLGETINFO('old', 'DBMSVERSION')"
call tryrows "SQLCOMMAND('q', 'select * from nosuch')"
call tryrows "SQLCOMMAND('q', 'insert into nosuch values (1)')"
call try "SQLDEFAULT('new')"
call tryrows "SQLCOMMAND('q', 'select * from emp where')"
call tryrows "SQLCOMMAND('q', ""select name from emp where name = 'unterminated"")"
call try "SQLDISCONNECT('new')"
call try "SQLDISCONNECT('old')"
call try "SQLDISCONNECT('local')"
exit 0
