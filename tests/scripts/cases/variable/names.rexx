/* Setting names are normalised: any case, blanks around them. */
call show 'lower case', sqlvariable('rowlimit', 12)
call show 'mixed case', sqlvariable('RowLimit')
call show 'blanks around', sqlvariable('  longlimit  ', 100)
call show 'tab and newline', sqlvariable('09'x || 'LongLimit' || '0a'x)
call show 'blanks only', sqlvariable('   ')
call show 'blank inside', sqlvariable('ROW LIMIT')
call show 'hyphen inside', sqlvariable('ROW-LIMIT')
call show 'unknown, lower case', sqlvariable('nosuch')
call show 'unknown, long', sqlvariable(copies('abcdefghij', 4))
call show 'empty', sqlvariable('')
call show 'empty, with value', sqlvariable('', 1)
call show 'omitted', sqlvariable(, 1)
exit

show: procedure expose sqlca.
  parse arg what, result
  say what || ': [' || result || ']' sqlca.intcode '[' || sqlca.interrm || ']'
  return
