/* Three arguments are an incorrect call too. The start-of-call rule has run
   before the count is checked, so the earlier error is cleared; nothing else
   is reported. */
say sqlvariable('nosuch') sqlca.intcode
signal on syntax
call sqlvariable 'ROWLIMIT', 1, 2
say 'not reached'
exit
syntax:
  say 'error' rc 'at line' sigl || ':' errortext(rc)
  say 'after it:' sqlca.intcode '[' || sqlca.interrm || ']' sqlvariable('ROWLIMIT')
  exit
