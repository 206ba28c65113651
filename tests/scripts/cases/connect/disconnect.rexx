/* The life of the connection set: before any connection, with several,
   after the current one is closed, and after the last one is closed. */
say '-- before any connection'
call try "SQLDISCONNECT()"
call try "SQLDISCONNECT('nosuch')"
call try "SQLDISCONNECT('not a name')"
call try "SQLDEFAULT()"
call try "SQLDEFAULT('c1')"
call try "SQLCOMMIT()"
call try "SQLROLLBACK()"
say '-- three connections'
call try "SQLCONNECT('c1', , , 'test')"
call try "SQLCONNECT('c2', , , 'test')"
call try "SQLCONNECT('c3', , , 'test')"
call try "SQLCOMMIT()"
call try "SQLROLLBACK()"
say '-- closing one that is not current'
call try "SQLDISCONNECT('c1')"
call try "SQLDEFAULT()"
call try "SQLDISCONNECT('c1')"
call try "SQLDEFAULT('c1')"
call try "SQLCOMMIT()"
say '-- closing the current one'
call try "SQLDISCONNECT()"
call try "SQLDEFAULT()"
call try "SQLCOMMIT()"
call try "SQLROLLBACK()"
call try "SQLDISCONNECT()"
call try "SQLDEFAULT('c3')"
call try "SQLDEFAULT('c2')"
call try "SQLDEFAULT()"
call try "SQLDISCONNECT('C2')"
call try "SQLDEFAULT()"
say '-- after the last one'
call try "SQLCOMMIT()"
call try "SQLROLLBACK()"
call try "SQLDEFAULT('c2')"
call try "SQLDISCONNECT('c2')"
call try "SQLDISCONNECT()"
say '-- connecting again'
call try "SQLCONNECT('c2', , , 'test')"
call try "SQLCOMMIT()"
exit 0
