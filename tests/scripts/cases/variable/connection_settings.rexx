/* The connection section is not reached by SQLVARIABLE, also with a
   connection open. */
say sqlconnect('c', , , 'test')
names = 'SUPPORTSTRANSACTIONS SUPPORTSSQLGETDATA DESCRIBECOLUMNS DATATYPES',
        'DBMSNAME dbmsversion'
do i = 1 to words(names)
  say sqlvariable(word(names, i)) sqlca.interrm
end
