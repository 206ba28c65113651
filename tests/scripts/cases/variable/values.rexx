/* Changing settings: each kind's parser, the refusals, and a refused
   change leaving the old value. */
say '-- integers'
do i = 1 to 2
  name = word('ROWLIMIT LONGLIMIT', i)
  call change name, '5'
  call change name, ''
  call change name, '007'
  call change name, '4294967296'
  call change name, '9'
  call change name, '-1'
  call change name, ' 5'
  call change name, '5 '
  call change name, '+5'
  call change name, '1e3'
  call change name, 'abc'
end
say '-- booleans, each set from the opposite value'
pairs = 'YES=1 yes=1 Y=1 y=1 ON=1 on=1 1=1 NO=0 no=0 N=0 n=0 OFF=0 off=0 0=0',
        'YE=1 O=1 OF=0 of=0 =1'
do i = 1 to words(pairs)
  parse value word(pairs, i) with text '=' wanted
  call sqlvariable 'SAVESQL', 1 - wanted
  call change 'SAVESQL', text
end
call change 'SAVESQL', 'Yes'
call change 'SAVESQL', 'TRUE'
call change 'SAVESQL', 'YESS'
call change 'SAVESQL', 'OFFF'
call change 'SAVESQL', '2'
call change 'AUTOCOMMIT', 'y'
call change 'IGNORETRUNCATE', 'on'
call change 'STANDARDPLACEMARKERS', '1'
call change 'STANDARDPLACEMARKERS', 'maybe'
say '-- values, up to LONGLIMIT (9 here, then 40) characters'
call change 'NULLSTRINGIN', 'abc'
call change 'NULLSTRINGIN', copies('x', 9)
call change 'NULLSTRINGIN', copies('y', 10)
call change 'NULLSTRINGOUT', '<null>'
call change 'NULLSTRINGOUT', ''
call change 'NULLSTRINGOUT', ' with  blanks '
call sqlvariable 'LONGLIMIT', 40
call change 'NULLSTRINGOUT', ' with  blanks '
call change 'NULLSTRINGOUT', copies('z', 40)
call change 'NULLSTRINGOUT', copies('z', 41)
say '-- read only'
call change 'VERSION', 'mine'
call change 'SUPPORTSDMLROWCOUNT', '0'
call change 'SUPPORTSPLACEMARKERS', '1'
exit

/* Sets NAME to VALUE and shows the result, the message and the value read back. */
change: procedure expose sqlca.
  parse arg name, value
  r = sqlvariable(name, value)
  message = sqlca.interrm
  say name '<-' '"' || value || '":' r '[' || message || '] now [' || sqlvariable(name) || ']'
  return
