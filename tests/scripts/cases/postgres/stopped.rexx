/* A server stopped in the middle of a run: the statement after it fails
   with a clear message and a connection SQLSTATE, later calls fail at
   once, and connecting again fails until the server is back. The case
   runs a server of its own, so the other cases' server stays up. */
server = value('DORVAK_PG_SERVER', , 'ENVIRONMENT')
dir = value('DORVAK_PG_DIR', , 'ENVIRONMENT') || '/stopped'
address system 'python3' server 'start' dir '>/dev/null'
say 'server started:' rc
host = linein(dir || '/uri')
call stream dir || '/uri', 'c', 'close'
call try "SQLCONNECT('c1', , , 'postgres', host)"
call try "SQLCOMMAND('create table items (id int)')"
call try "SQLCOMMAND('insert into items values (1)')"
/* Its status is not read: under valgrind the forked child's own leak
   report can change it. */
address system 'python3' server 'stop' dir
say 'server stopped:' (stream(dir || '/uri', 'c', 'query exists') == '')
call try "SQLCOMMAND('insert into items values (2)')"
call try "SQLCOMMAND('select 1')"
call try "SQLDISCONNECT('c1')"
call try "SQLCONNECT('c1', , , 'postgres', host)"
exit 0
