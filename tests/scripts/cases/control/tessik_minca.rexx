/* tessik: a database error and the clearing after it in MINCA. */
say minconnect('c', , , 'test')
say mincommand('bad sql')
call showca
say minvariable('ROWLIMIT')
call showca
exit
