/* SQLCA. is written only where it changes (shown by -d): a call after a
   database error rewrites ROWCOUNT only when it was not 0 already. */
say sqlconnect('c', , , 'test')
say sqlcommand('bad sql')
say sqlvariable('ROWLIMIT')
say sqlcommand('create table t (n int)')
say sqlcommand('insert into t values (1)')
say sqlcommand('bad sql')
say sqlvariable('ROWLIMIT')
