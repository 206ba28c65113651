/* Arguments the package cannot take as they are given are refused, never
   read as another value: a number above what a setting or a count holds
   is internal error 7 or 14 naming it (it would wrap to a small or a
   negative number), and a NUL byte inside an argument that becomes a C
   string is internal error 28 (the text would end at it). One row per
   attack; the setting read back afterwards shows nothing changed. */
nul = '00'x
rows.1 = "SQLVARIABLE('ROWLIMIT', 4294967297)"
rows.2 = "SQLVARIABLE('ROWLIMIT', 2147483648)"
rows.3 = "SQLVARIABLE('ROWLIMIT', 2147483647)"
rows.4 = "SQLVARIABLE('ROWLIMIT', copies(9, 60))"
rows.5 = "SQLVARIABLE('ROWLIMIT', 0)"
rows.6 = "SQLVARIABLE('DEBUG', 4294967296)"
rows.7 = "SQLVARIABLE('NULLSTRINGOUT', 'nil' || nul || 'x')"
rows.8 = "SQLCONNECT('c1', , , 'test' || nul || 'anything')"
rows.9 = "SQLCONNECT('c1', 'me' || nul, , 'test')"
rows.10 = "SQLCONNECT('c1', , 'sesame' || nul || 'junk', 'test')"
rows.11 = "SQLCONNECT('c1', , , 'test', 'localhost' || nul || ':1')"
rows.12 = "SQLCONNECT('c1', , , 'test')"
rows.13 = "SQLPREPARE('s', 'select k from t')"
rows.14 = "SQLOPEN('s')"
rows.15 = "SQLFETCH('s', 4294967297)"
rows.16 = "SQLFETCH('s', 2147483648)"
rows.17 = "SQLFETCH('s', 2)"
rows.0 = 17
do i = 1 to rows.0
  if i = 13 then do
    call SQLCOMMAND 'create table t (k int)'
    call SQLCOMMAND 'insert into t values (1)'
    call SQLCOMMAND 'insert into t values (2)'
    call SQLCOMMAND 'insert into t values (3)'
  end
  call try rows.i
end
say 'ROWLIMIT' SQLVARIABLE('ROWLIMIT') 'DEBUG' SQLVARIABLE('DEBUG'),
  'NULLSTRINGOUT' c2x(SQLVARIABLE('NULLSTRINGOUT'))
exit 0
