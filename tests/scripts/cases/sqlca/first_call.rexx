/* Before the first call SQLCA. does not exist; the first call writes all
   seven variables (shown by -d), later successful calls write none. */
say symbol('SQLCA.SQLCODE') symbol('SQLCA.ROWCOUNT')
say sqlvariable('ROWLIMIT')
call show
say sqlvariable('LONGLIMIT', 5)
say sqlvariable('LONGLIMIT')
exit

show: procedure expose sqlca.
  say 'SQLCODE=' || sqlca.sqlcode 'SQLERRM=[' || sqlca.sqlerrm || ']',
      'SQLTEXT=[' || sqlca.sqltext || ']' 'SQLSTATE=[' || sqlca.sqlstate || ']'
  say 'INTCODE=' || sqlca.intcode 'INTERRM=[' || sqlca.interrm || ']',
      'ROWCOUNT=' || sqlca.rowcount
  return
