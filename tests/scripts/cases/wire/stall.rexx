/* A server that stalls in the middle of a result: the statement gives up
   after MSQL_READ_TIMEOUT seconds with "mSQL server has gone away". */
call replay '--fault stall 08-select-all-types-nulls'
call try "SQLCONNECT('c1', 'root', , 'wire', replay.host)"
call tryrows "SQLCOMMAND('q', 'select * from alltypes')"
call try "SQLDISCONNECT('c1')"
exit 0
