/* A connection the server ends under a script (here its backend is
   terminated from a second connection, as an administrator or a failover
   would): the next statement fails with a clear message, every later call
   fails at once, other connections go on, and the broken one disconnects. */
db = value('DORVAK_PG_DB', , 'ENVIRONMENT')
host = value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCONNECT 'victim', , , db, host
call SQLCONNECT 'admin', , , db, host
call SQLDEFAULT 'victim'
call SQLCOMMAND 'p', 'select pg_backend_pid() as pid'
call SQLDEFAULT 'admin'
call try "SQLCOMMAND('k', 'select pg_terminate_backend(' || p.pid.1 || ', 5000) as done')"
say '   ' k.done.1
call SQLDEFAULT 'victim'
call try "SQLCOMMAND('select 1')"
call try "SQLCOMMAND('select 1')"
call try "SQLPREPARE('s', 'select 1')"
call try "SQLDEFAULT('admin')"
call try "SQLCOMMAND('q', 'select 2 as two')"
say '   ' q.two.1
call try "SQLDISCONNECT('victim')"
call try "SQLDISCONNECT('admin')"
exit 0
