/* SQLGETINFO failures, in the order the checks run: names, stem, open
   connections, the connection named or current, the setting. */
say '-- no connection yet'
call try "SQLGETINFO(, 'DATATYPES', 'info')"
call try "SQLGETINFO(, 'DATATYPES', '')"
call try "SQLGETINFO(, 'DATATYPES', '   ')"
call try "SQLGETINFO(, 'DATATYPES', 'in fo.')"
call try "SQLGETINFO(, '')"
call try "SQLGETINFO(, 'DATA TYPES')"
call try "SQLGETINFO(, 'NOSUCH')"
call try "SQLGETINFO(, 'DATATYPES', 'info.')"
call try "SQLGETINFO('c1', 'DATATYPES')"
say '   INFO.0' symbol('INFO.0')
say '-- with connections'
call SQLCONNECT 'c1', , , 'test'
call SQLCONNECT 'c2', , , 'test'
call try "SQLGETINFO('c3', 'DBMSNAME')"
call try "SQLGETINFO('c 3', 'DBMSNAME')"
call try "SQLGETINFO(, 'ROWLIMIT')"
call try "SQLGETINFO(, 'debug', 'info.')"
call try "SQLGETINFO('c2', 'VERSION')"
call try "SQLGETINFO(, 'DBMSNAME', 'info')"
say '-- the current connection closed, another still open'
call try "SQLDISCONNECT()"
call try "SQLGETINFO(, 'DBMSNAME')"
call try "SQLGETINFO('', 'DBMSNAME', 'info.')"
call try "SQLGETINFO('c1', 'DBMSNAME')"
call try "SQLGETINFO('c2', 'DBMSNAME')"
say '-- the last connection closed'
call try "SQLDISCONNECT('c1')"
call try "SQLGETINFO(, 'DBMSNAME')"
call try "SQLGETINFO('c1', 'DBMSNAME')"
say '-- argument counts'
call refused "SQLGETINFO('c1')"
call refused "SQLGETINFO(, 'DBMSNAME', 'info.', 'x')"
exit 0
