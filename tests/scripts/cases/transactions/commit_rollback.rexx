/* A transaction the script opens is all or nothing: BEGIN then SQLROLLBACK
   undoes, BEGIN then SQLCOMMIT keeps; COMMIT, ROLLBACK and END work as
   statements too. Without one open SQLCOMMIT and SQLROLLBACK do nothing,
   and every statement is committed when it has run. */
call SQLCONNECT 'c1', , , 'test'
call SQLCONNECT 'other', , , 'test'
call SQLDEFAULT 'c1'
call try "SQLGETINFO('c1', 'SUPPORTSTRANSACTIONS')"
call SQLCOMMAND 'create table t (k int)'
call try "SQLCOMMAND('begin')"
call SQLCOMMAND 'insert into t values (1)'
call SQLCOMMAND 'insert into t values (2)'
call count 'inside, seen by c1:', 'c1'
call count 'inside, seen by another connection:', 'other'
call try "SQLROLLBACK()"
call count 'after SQLROLLBACK:', 'c1'
call try "SQLCOMMAND('begin transaction')"
call SQLCOMMAND 'insert into t values (3)'
call try "SQLCOMMIT()"
call count 'after SQLCOMMIT:', 'other'
call SQLCOMMAND 'begin'
call SQLCOMMAND 'insert into t values (4)'
call try "SQLCOMMAND('rollback')"
call SQLCOMMAND 'begin'
call SQLCOMMAND 'insert into t values (5)'
call try "SQLCOMMAND('end')"
call count 'after ROLLBACK and END statements:', 'other'
say '-- no transaction open'
call try "SQLCOMMIT()"
call try "SQLROLLBACK()"
call SQLCOMMAND 'insert into t values (6)'
call count 'committed at once:', 'other'
call try "SQLCOMMAND('commit')"
say '-- SQLDEFAULT keeps each connection''s transaction and temporary tables'
call SQLCOMMAND 'begin'
call SQLCOMMAND 'insert into t values (7)'
call SQLCOMMAND 'create temporary table scratch (x int)'
call try "SQLDEFAULT('other')"
call count 'other is current:', 'other'
call try "SQLDEFAULT('c1')"
call try "SQLCOMMAND('q', 'select count(*) as n from scratch')"
call count 'c1 again:', 'c1'
call try "SQLROLLBACK()"
call count 'rolled back:', 'other'
exit 0

count: procedure expose sqlca.
  parse arg label, connection
  saved = SQLDEFAULT()
  call SQLDEFAULT connection
  call SQLCOMMAND 'q', 'select count(*) as n from t'
  say '  ' label q.n.1 'rows'
  call SQLDEFAULT saved
  return
