/* -v -D: a password inside a connection address shows neither in the call
   trace, nor in the internal trace, nor in a message; for a multi-host
   address, a password parameter and malformed addresses. */
list = 'postgresql://clerk:Sesame-77@127.0.0.1:1,127.0.0.1:2/shop',
  || '|postgresql://127.0.0.1:1,127.0.0.1:2/shop?user=clerk&password=Sesame-77',
  || '|postgresql://clerk:Sesame%2d77@127.0.0.1:99999999/x?nosuch=1',
  || '|postgresql://clerk:Ses@me-77@127.0.0.1/shop',
  || '|postgresql://clerk:Sesame/77@127.0.0.1/shop'
do while list \= ''
  parse var list address '|' list
  say SQLCONNECT('c', , , 'shop', address) sqlca.sqlstate sqlca.sqlerrm
end
call SQLVARIABLE 'DEBUG', 0
do while lines('trace.txt') > 0
  line = linein('trace.txt')
  if pos('://', line) > 0 | pos('esame', line) > 0 | pos('me-77', line) > 0 then say line
end
