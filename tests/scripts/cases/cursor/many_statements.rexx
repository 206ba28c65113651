/* Ten thousand named statements held at once, each with its own result
   set, then disposed of; the table of names copes and nothing leaks into
   the statements that remain. */
call SQLCONNECT 'c1', , , 'test'
call make_ids 1
n = 10000
bad = 0
do i = 1 to n
  if SQLPREPARE('st'i, 'select id +' i 'as v from items') \= 0 then bad = bad + 1
end
say 'prepared:' n - bad
bad = 0
do i = 1 to n by 7
  if SQLOPEN('st'i) \= 0 then bad = bad + 1
  else if SQLFETCH('st'i) \= 1 then bad = bad + 1
  else if value('ST'i'.V') \= i + 1 then bad = bad + 1
end
say 'wrong rows:' bad
bad = 0
do i = 1 to n by 2
  if SQLDISPOSE('ST'i) \= 0 then bad = bad + 1
end
say 'disposed:' n / 2 - bad
say 'odd one gone:' SQLDISPOSE('st9999') sqlca.interrm
call SQLOPEN 'st10000'
say 'even one left:' SQLFETCH('st10000') value('ST10000.V')
bad = 0
do i = 2 to n by 2
  if SQLDISPOSE('st'i) \= 0 then bad = bad + 1
end
say 'disposed:' n / 2 - bad
say 'prepare again:' SQLPREPARE('st1', 'select id from items') SQLOPEN('st1') SQLFETCH('st1') st1.id
/* the rest go with the connection */
do i = 2 to 1000
  call SQLPREPARE 'st'i, 'select id from items'
end
say 'disconnect:' SQLDISCONNECT()
