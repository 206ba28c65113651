/* pg_bench.rexx - the REXX side of the PostgreSQL benchmark, run by
 * pg_bench.py: all rows of table Q4 into a stem with SQLCOMMAND, best of
 * ROUNDS, and INSERTS single-row INSERTs in one transaction, with literals,
 * with bound values and through SQLPREPARE/SQLEXECUTE, each best of ROUNDS,
 * beside as many calls of SQLVARIABLE (the interpreter's floor). Prints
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

call Best 'insert'
call Best 'rexx-bound'
call Best 'rexx-execute'
/* The interpreter's own cost of as many calls of the package's cheapest
 * function, which no change to the package can go below. */
call time 'R'
do i = 1 to inserts
  x = sqlvariable('DEBUG')
end
say 'FIGURE call-floor' time('E')
call sqldisconnect 'BENCH'
exit 0

/* FIGURE key: the best of ROUNDS runs of one way of inserting INSERTS rows
 * into the emptied table INS in one transaction, each run checked for
 * them all. */
Best: procedure expose inserts rounds
  parse arg key
  best = ''
  do r = 1 to rounds
    call sqlcommand 'truncate ins'
    call time 'R'
    select
      when key == 'insert' then call LiteralInserts
      when key == 'rexx-bound' then call BoundInserts
      otherwise call ExecutedInserts
    end
    t = time('E')
    call sqlcommand 'c', 'select count(*) as n from ins'
    if c.n.1 <> inserts then call Check key 'left' c.n.1 'rows in ins'
    if best == '' | t < best then best = t
  end
  say 'FIGURE' key best
  return

LiteralInserts: procedure expose inserts
  call sqlcommand 'begin'
  do i = 1 to inserts
    if sqlcommand("insert into ins values (" || i || ", 'name " || i || "')") <> 0 then do
      call Check 'insert' i 'failed:' sqlca.sqlerrm
      leave
    end
  end
  call sqlcommand 'commit'
  return

BoundInserts: procedure expose inserts
  call sqlcommand 'begin'
  do i = 1 to inserts
    if sqlcommand('s', 'insert into ins values (?, ?)', i, 'name' i) <> 0 then do
      call Check 'bound insert' i 'failed:' sqlca.sqlerrm
      leave
    end
  end
  call sqlcommit
  return

ExecutedInserts: procedure expose inserts
  if sqlprepare('p', 'insert into ins values (?, ?)') <> 0 then call Check 'prepare failed:' sqlca.sqlerrm
  call sqlcommand 'begin'
  do i = 1 to inserts
    if sqlexecute('p', i, 'name' i) <> 0 then do
      call Check 'executed insert' i 'failed:' sqlca.sqlerrm
      leave
    end
  end
  call sqlcommit
  call sqldispose 'p'
  return

Check: procedure
  say 'CHECK' arg(1)
  return
