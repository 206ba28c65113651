/* What a connection's engine is and offers comes from that connection: the
   embedded engine names itself mSQL, has transactions and binds values to
   placemarkers. A connection's values stay its own when another connection
   comes and goes; the package-wide SUPPORTSPLACEMARKERS tells of the
   current connection's engine. */
call try "SQLCONNECT('first', , , 'test')"
call try "SQLGETINFO('first', 'SUPPORTSPLACEMARKERS')"
call try "SQLGETINFO('first', 'SUPPORTSPLACEMARKERS', 'p.')"
say '   P.0' p.0 'P.1' p.1
first = SQLGETINFO('first', 'DBMSVERSION')
call try "SQLCONNECT('second', , , 'test')"
call try "SQLGETINFO('second', 'DBMSNAME')"
call try "SQLGETINFO('second', 'SUPPORTSTRANSACTIONS')"
say '   the same version:' (SQLGETINFO('second', 'DBMSVERSION') == first)
call try "SQLDISCONNECT('first')"
say '   still the same version:' (SQLGETINFO('second', 'DBMSVERSION') == first)
call try "SQLGETINFO('second', 'DBMSNAME')"
call try "SQLVARIABLE('SUPPORTSPLACEMARKERS')"
call try "SQLGETINFO('first', 'DBMSNAME')"
call try "SQLDISCONNECT('second')"
call try "SQLVARIABLE('SUPPORTSPLACEMARKERS')"
exit 0
