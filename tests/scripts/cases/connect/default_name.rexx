/* Without a connection name the connection is named after the build
   prefix; a second unnamed connect clashes with it. */
call try "SQLCONNECT('', , , 'test')"
call try "SQLDEFAULT()"
call try "SQLCONNECT(, , , 'test')"
call try "SQLCONNECT('sql', , , 'test')"
call try "SQLCONNECT('other', , , 'test')"
call try "SQLDEFAULT()"
call try "SQLDEFAULT('Sql')"
call try "SQLDEFAULT()"
call try "SQLDISCONNECT('sql')"
call try "SQLDEFAULT()"
call try "SQLDISCONNECT('other')"
exit 0
