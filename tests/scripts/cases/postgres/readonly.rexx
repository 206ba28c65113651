/* SQLGETINFO's READONLY: 0 on a server taking writes, 1 once the session's
   transactions are read-only (as on a standby), where a write then fails
   with 25006; asked again at each call; 0 on the embedded engine. */
db = value('DORVAK_PG_DB', , 'ENVIRONMENT')
host = value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCONNECT 'c', , , db, host
call try "SQLGETINFO('c', 'READONLY')"
call try "SQLCOMMAND('create table t (id int)')"
call try "SQLCOMMAND('set default_transaction_read_only = on')"
call try "SQLGETINFO('c', 'readonly', 'ro.')"
say '   ' ro.0 ro.1
call try "SQLCOMMAND('insert into t values (1)')"
call try "SQLCOMMAND('set default_transaction_read_only = off')"
call try "SQLGETINFO('c', 'READONLY')"
call try "SQLCOMMAND('insert into t values (1)')"
call try "SQLCONNECT('e', , , 'test')"
call try "SQLGETINFO('e', 'READONLY')"
call try "SQLDISCONNECT('e')"
call try "SQLDISCONNECT('c')"
exit 0
