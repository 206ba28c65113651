/* msqladmin drop without -f refuses a database a connection has open; a
   database dropped (or dropped and made again) under a connection fails
   its next statements loudly instead of writing into a deleted file. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t (k int)'
call SQLCOMMAND 'insert into t values (1)'
address system 'echo y | "$MSQLADMIN" drop test 2>&1'
say 'after drop without -f the database' exists()
call try "SQLCOMMAND('insert into t values (2)')"
address system '"$MSQLADMIN" -f drop test'
say 'after drop -f the database' exists()
call try "SQLCOMMAND('insert into t values (3)')"
call try "SQLCOMMAND('q', 'select count(*) as n from t')"
call try "SQLCOMMIT()"
address system '"$MSQLADMIN" create test'
call try "SQLCOMMAND('create table t (k int)')"
call try "SQLDISCONNECT('c1')"
call try "SQLCONNECT('c1', , , 'test')"
call try "SQLCOMMAND('create table t (k int)')"
exit 0

/* (the exit codes of the commands are not shown: under valgrind they are
   valgrind's) */
exists: procedure
  if stream('data/test.db', 'c', 'query exists') = '' then return 'is gone'
  return 'is there'
