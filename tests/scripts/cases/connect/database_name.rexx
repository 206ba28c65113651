/* Connects that fail: no database name, a database that does not exist,
   names the library refuses, and a server host that cannot be reached.
   None of them registers a connection or changes the current one. */
long255 = copies('d', 255)
long256 = copies('d', 256)
call try "SQLCONNECT('c1', , , '')"
call try "SQLCONNECT('c1', 'user', 'pw', '', 'localhost')"
call try "SQLCONNECT('c1', , , 'nosuchdb')"
call try "SQLCONNECT('c1', , , '../test')"
call try "SQLCONNECT('c1', , , 'a/b')"
call try "SQLCONNECT('c1', , , long255)"
call try "SQLCONNECT('c1', , , long256)"
call try "SQLCONNECT('c1', , , 'test', 'localhost')"
call try "SQLDEFAULT()"
/* the failed connects left an environment without connections */
call try "SQLCOMMIT()"
call try "SQLDISCONNECT()"
call try "SQLDEFAULT('c1')"
/* the name was never registered, so it can be used now */
call try "SQLCONNECT('c1', , , 'test', '')"
call try "SQLDEFAULT()"
/* a failure leaves the current connection as it was */
call try "SQLCONNECT('c2', , , 'nosuchdb')"
call try "SQLDEFAULT()"
call try "SQLDISCONNECT('c2')"
exit 0
