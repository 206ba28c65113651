/* pg_bench.rexx - the REXX side of the PostgreSQL benchmark, run by
 * pg_bench.py: all rows of table Q4 into a stem with SQLCOMMAND, best of
 * ROUNDS, and INSERTS single-row INSERTs in one transaction, with literals,
 * with bound values and through SQLPREPARE/SQLEXECUTE. Prints
 * "FIGURE key seconds" and "CHECK message" for a result that is not what
 * the table holds.
 *
 * Arguments: HOST DATABASE ROWS INSERTS ROUNDS
 */
parse arg host db rows inserts rounds .
if sqlconnect('BENCH', , , db, host) <> 0 then do
  say 'CHECK cannot connect:' sqlca.sqlerrm
  exit 1
end
best = ''
do r = 1 to rounds
  drop q.
  call time 'R'
  rc = sqlcommand('q', 'select id, name, price, d from q4')
  t = time('E')
  if rc <> 0 | q.id.0 <> rows then call Check 'select gave' rc q.id.0 sqlca.sqlerrm
  if best == '' | t < best then best = t
end
if q.name.rows <> 'name' rows then call Check 'last row reads' q.id.rows q.name.rows
say 'FIGURE select' best

call sqlcommand 'truncate ins'
call time 'R'
call sqlcommand 'begin'
do i = 1 to inserts
  if sqlcommand("insert into ins values (" || i || ", 'name " || i || "')") <> 0 then do
    call Check 'insert' i 'failed:' sqlca.sqlerrm
    leave
  end
end
call sqlcommand 'commit'
say 'FIGURE insert' time('E')
call sqlcommand 'c', 'select count(*) as n from ins'
if c.n.1 <> inserts then call Check 'ins holds' c.n.1 'rows'

call sqlcommand 'truncate ins'
call time 'R'
call sqlcommand 'begin'
do i = 1 to inserts
  if sqlcommand('s', 'insert into ins values (?, ?)', i, 'name' i) <> 0 then do
    call Check 'bound insert' i 'failed:' sqlca.sqlerrm
    leave
  end
end
call sqlcommit
say 'FIGURE rexx-bound' time('E')
call sqlcommand 'c', 'select count(*) as n from ins'
if c.n.1 <> inserts then call Check 'ins holds' c.n.1 'rows after the bound inserts'

call sqlcommand 'truncate ins'
call time 'R'
if sqlprepare('p', 'insert into ins values (?, ?)') <> 0 then call Check 'prepare failed:' sqlca.sqlerrm
call sqlcommand 'begin'
do i = 1 to inserts
  if sqlexecute('p', i, 'name' i) <> 0 then do
    call Check 'executed insert' i 'failed:' sqlca.sqlerrm
    leave
  end
end
call sqlcommit
say 'FIGURE rexx-execute' time('E')
call sqldispose 'p'
call sqlcommand 'c', 'select count(*) as n from ins'
if c.n.1 <> inserts then call Check 'ins holds' c.n.1 'rows after the executed inserts'
call sqldisconnect 'BENCH'
exit 0

Check: procedure
  say 'CHECK' arg(1)
  return
