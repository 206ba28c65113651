/* pg_concurrent.rexx - one of the concurrent clients of
 * pg_concurrent_bench.py: COUNT single-row INSERTs with bound values (each
 * its own transaction), then COUNT point SELECTs by key, each checked.
 * Prints "CHECK message" for a result that is not what was inserted.
 *
 * Arguments: ADDRESS DATABASE TAG COUNT
 */
parse arg address db tag count .
if SQLCONNECT('c', , , db, address) \= 0 then do
  say 'CHECK cannot connect:' sqlca.sqlerrm
  exit 1
end
do n = 1 to count
  if SQLCOMMAND('r', 'insert into kv values (?, ?, ?)', tag, n, 'value' tag n) \= 0 then do
    say 'CHECK insert' n 'failed:' sqlca.sqlerrm
    exit 1
  end
end
do n = 1 to count
  call SQLCOMMAND 'q', 'select v from kv where tag = ? and n = ?', tag, n
  if q.v.0 \= 1 | q.v.1 \== 'value' tag n then do
    say 'CHECK select' n 'read' q.v.0 q.v.1
    exit 1
  end
end
call SQLDISCONNECT 'c'
