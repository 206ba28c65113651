/* What SQLGETINFO reports about a connection, as a value and in a stem. */
call SQLCONNECT 'c1', , , 'test'
call try "SQLGETINFO(, 'DATATYPES')"
call try "SQLGETINFO('', 'datatypes', 'info.')"
call show
call try "SQLGETINFO(, 'DBMSNAME')"
call try "SQLGETINFO(, 'DBMSNAME', 'INFO.')"
call show
call try "SQLGETINFO(, 'SUPPORTSTRANSACTIONS')"
call try "SQLGETINFO(, 'SupportsTransactions', 'info.')"
call show
call try "SQLGETINFO('c1', 'SUPPORTSSQLGETDATA')"
call try "SQLGETINFO(, 'DESCRIBECOLUMNS')"
call try "SQLGETINFO(, 'DESCRIBECOLUMNS', 'd.')"
say '   D.0' d.0 'D.1' d.1 'D.6' d.6
call try "SQLGETINFO(, 'DBMSVERSION', 'v.')"
say '   V.0' v.0
call try "SQLGETINFO(, 'DBMSVERSION')"
if res == v.1 then say '   the same as V.1'
/* element names are formed from the stem as given, in upper case */
call try "SQLGETINFO(, 'DATATYPES', '  my.stem.  ')"
say '   MY.STEM.0' my.stem.0 'MY.STEM.8' my.stem.8
exit 0

show:
  line = '   INFO.0' info.0 '|'
  do i = 1 to info.0
    line = line info.i
  end
  say line
  drop info.
  return
