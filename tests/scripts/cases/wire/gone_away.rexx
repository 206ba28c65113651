/* A server that closes in the middle of a result: the statement fails with
   "mSQL server has gone away", stores nothing, and every later call on
   that connection fails the same way at once. */
call replay '--fault close 08-select-all-types-nulls'
call try "SQLCONNECT('c1', 'root', , 'wire', replay.host)"
q.i.0 = 'untouched'
call tryrows "SQLCOMMAND('q', 'select * from alltypes')"
say '   Q.I.0' q.i.0
call tryrows "SQLCOMMAND('q', 'select * from alltypes')"
call try "SQLDISCONNECT('c1')"
exit 0
