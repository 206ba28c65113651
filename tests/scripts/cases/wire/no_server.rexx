/* Connecting where no server is, and to a server that is full or speaks
   another protocol: SQLCONNECT fails with mSQL's texts. */
call try "SQLCONNECT('c1', , , 'wire', directory()'/none.sock')"
call try "SQLCONNECT('c1', , , 'wire', 'localhost')"
call replay '--greeting "-1:Too many connections" 01-connect-greeting-unix'
call try "SQLCONNECT('c1', , , 'wire', replay.host)"
call replay '--greeting "0:99:9.9\n" 01-connect-greeting-unix'
call try "SQLCONNECT('c1', , , 'wire', replay.host)"
exit 0
