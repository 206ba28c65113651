/* STREAMING 1 on an mSQL server: the server sends a result whole, rows
   before the fields' descriptions, so the rows are taken off the
   connection as they arrive into a spool file and decoded from it as they
   are fetched. SQLCA.ROWCOUNT counts them as they come; the connection is
   free for other statements at once. A server that goes away in the
   middle of a result fails the statement that was reading it. */
call replay '--rows 3000'
call try "SQLCONNECT('c1', 'root', , 'wire', replay.host)"
call stream_walk 's', 'select * from bench', 'id'

say '-- beside a streamed read'
call tryrows "SQLOPEN('s')"
call stream_one
call tryrows "SQLCOMMAND('q', 'select * from bench')"
say '   Q.ID.0' q.id.0
call stream_many 0
call stream_one
call try "SQLDISCONNECT('c1')"

say '-- the server goes away in the middle of a result'
replay.socket = 'gone.sock'
call replay '--fault close 08-select-all-types-nulls'
call try "SQLCONNECT('c2', 'root', , 'wire', replay.host)"
call tryrows "SQLPREPARE('g', 'select * from alltypes')"
call tryrows "SQLOPEN('g')"
call tryrows "SQLCOMMAND('q', 'select * from alltypes')"
call try "SQLDISCONNECT('c2')"
exit 0
