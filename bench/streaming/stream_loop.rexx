/* stream_loop.rexx - the REXX side of the streaming benchmark, run by
 * stream_bench.py: a cursor loop reading each row of QUERY once with
 * one-row SQLFETCHes and keeping nothing. Prints "ROWS n SECONDS t" (the
 * time from the open to the end of the loop), or "CHECK message".
 *
 * Arguments: HOST DATABASE STREAMING QUERY (the host "-" for the embedded
 * engine)
 */
parse arg host db streaming query
if host == '-' then host = ''
if sqlconnect('BENCH', , , db, host) <> 0 then do
  say 'CHECK cannot connect:' sqlca.sqlerrm
  exit 1
end
call sqlvariable 'STREAMING', streaming
call time 'R'
if sqlprepare('s', query) <> 0 | sqlopen('s') <> 0 then do
  say 'CHECK cannot open:' sqlca.sqlerrm
  exit 1
end
n = 0
do while sqlfetch('s') > 0
  n = n + 1
end
t = time('E')
if sqlca.sqlcode <> 0 then say 'CHECK fetch failed:' sqlca.sqlerrm
say 'ROWS' n 'SECONDS' t
