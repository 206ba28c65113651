/* tessik: a database error and the clearing after it in MINCA. */
say minconnect('c', , , 'test')
say mincommand('bad sql')
call show
say minvariable('ROWLIMIT')
call show
exit

show: procedure expose minca.
  say 'SQLCODE=' || minca.sqlcode 'SQLERRM=[' || minca.sqlerrm || ']',
      'SQLTEXT=[' || minca.sqltext || ']' 'SQLSTATE=[' || minca.sqlstate || ']'
  say 'INTCODE=' || minca.intcode 'INTERRM=[' || minca.interrm || ']',
      'ROWCOUNT=' || minca.rowcount
  return
