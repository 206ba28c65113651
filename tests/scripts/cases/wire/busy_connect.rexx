/* A server busy with another client sends no greeting: the connect gives
   up after MSQL_CONNECT_TIMEOUT seconds and says that the server did not
   answer within them, with the SQLSTATE of no connection made. */
call replay '--fault stall --at 1 01-connect-greeting-unix'
call try "SQLCONNECT('c1', 'root', , 'wire', replay.host)"
exit 0
