/* Before the first call SQLCA. does not exist; the first call writes all
   seven variables (shown by -d), later successful calls write none. */
say symbol('SQLCA.SQLCODE') symbol('SQLCA.ROWCOUNT')
say sqlvariable('ROWLIMIT')
call showca
say sqlvariable('LONGLIMIT', 5)
say sqlvariable('LONGLIMIT')
exit
