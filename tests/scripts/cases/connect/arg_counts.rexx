/* Argument counts of the connection functions: too few or too many
   arguments make the interpreter raise its incorrect-call error. */
call refused "SQLCONNECT('c1', , 'test')"
call refused "SQLCONNECT('c1', , , 'test', , 'extra')"
call refused "SQLDISCONNECT('c1', 'c2')"
call refused "SQLDEFAULT('c1', 'c2')"
call refused "SQLCOMMIT('a', 'b')"
call refused "SQLROLLBACK('a', 'b')"
say 'none registered:' '"'SQLDEFAULT()'"'
call refused "SQLCONNECT('c1', , , 'test')"
call refused "SQLCONNECT('c2', 'user', 'ignored', 'test', '')"
call refused "SQLCOMMIT('ignored')"
call refused "SQLROLLBACK('ignored')"
call refused "SQLDEFAULT()"
call refused "SQLDISCONNECT()"
exit 0
