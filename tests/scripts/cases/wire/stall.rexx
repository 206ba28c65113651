/* A server that stalls in the middle of a result: the statement gives up
   after MSQL_READ_TIMEOUT seconds, saying that the server did not answer
   within them. */
call replay '--fault stall 08-select-all-types-nulls'
call try "SQLCONNECT('c1', 'root', , 'wire', replay.host)"
call tryrows "SQLCOMMAND('q', 'select * from alltypes')"
call try "SQLDISCONNECT('c1')"
exit 0
