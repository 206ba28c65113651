/* A thousand connects and disconnects: each connection's settings lists go
   with it (the leak checks of the sanitizer and valgrind runs watch this). */
do i = 1 to 1000
  if SQLCONNECT('c', , , 'test') \= 0 then do; say 'connect' i sqlca.interrm; exit 1; end
  if i = 1000 then say SQLGETINFO(, 'DESCRIBECOLUMNS')
  if SQLDISCONNECT() \= 0 then do; say 'disconnect' i sqlca.interrm; exit 1; end
end
say SQLCOMMIT()
