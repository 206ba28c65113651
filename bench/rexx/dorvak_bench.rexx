/* dorvak_bench.rexx - the REXX side of the dorvak benchmark: whole queries
 * into a stem with SQLCOMMAND, single-row INSERTs with SQLCOMMAND, and a
 * query read with SQLFETCH one row at a time and in blocks. Each figure
 * stands beside plain REXX doing the same assignments to the same variables
 * in this same run, so the difference is what the package costs.
 *
 * Run by rexx_bench.py, which prepares the tables and reads the lines this
 * script prints: "FIGURE key seconds" and "CHECK message" (a result that
 * does not hold the expected values; its figure means nothing then).
 *
 * Arguments: DATABASE SMALL LARGE WIDE INSERTS FETCH BLOCK
 *   tables Q4S (SMALL rows), Q4L (LARGE rows), W20 (WIDE rows), Q4F
 *   (FETCH rows, read by SQLFETCH) and an empty INS must exist.
 */
parse arg db small large wide inserts fetch block .

if sqlconnect('BENCH', , , db) <> 0 then do
  say 'CHECK cannot connect to' db':' sqlca.sqlerrm
  exit 1
end

call QueryFour 'Q4S', small, 'query4.small'
call QueryFour 'Q4L', large, 'query4.large'
call QueryWide wide
call Inserts inserts
call FetchSingle fetch
call FetchBlocks fetch, block

call sqldisconnect 'BENCH'
exit 0

Figure: procedure
  parse arg key, seconds
  say 'FIGURE' key seconds
  return

Check: procedure
  say 'CHECK' arg(1)
  return

/* The four columns of row i, as the tables were filled: id, name, price
   and d. Used to check results outside the timed parts only. */
RowOk: procedure expose q.
  parse arg i, k
  return q.id.k == i & q.name.k == 'name' i & q.price.k == i + 0.25 ,
       & q.d.k == 'd-' || (10000000 + i)

/* SELECT of all rows of a 4-column table into stem Q. with SQLCOMMAND, then
   plain REXX setting the same values in Q. again. */
QueryFour: procedure
  parse arg table, n, key
  drop q.
  call time 'R'
  rc = sqlcommand('Q', 'SELECT id, name, price, d FROM' table)
  t = time('E')
  if rc <> 0 | q.id.0 <> n | q.d.0 <> n then
    call Check key': result' rc 'rows' q.id.0 sqlca.sqlerrm
  else if \RowOk(1, 1) | \RowOk(n, n) then
    call Check key': values of rows 1 or' n 'differ'
  call Figure key'.sqlcommand', t

  drop q.
  call time 'R'
  do i = 1 to n
    q.id.i = i
    q.name.i = 'name' i
    q.price.i = i + 0.25
    q.d.i = 'd-' || (10000000 + i)
  end
  q.id.0 = n; q.name.0 = n; q.price.0 = n; q.d.0 = n
  t = time('E')
  call Figure key'.plain', t
  drop q.
  return

/* SELECT of a 20-column table: id, then C1..C19 where an odd K holds the
   text 'vK i' and an even K the number i + K. */
QueryWide: procedure
  parse arg n
  key = 'query20'
  drop w.
  call time 'R'
  rc = sqlcommand('W', 'SELECT * FROM W20')
  t = time('E')
  if rc <> 0 | w.id.0 <> n | w.c19.0 <> n then
    call Check key': result' rc 'rows' w.id.0 sqlca.sqlerrm
  else if w.id.n <> n | w.c1.n \== 'v1' n | w.c18.n <> n + 18 | w.c19.n \== 'v19' n then
    call Check key': values of row' n 'differ'
  call Figure key'.sqlcommand', t

  drop w.
  call time 'R'
  do i = 1 to n
    w.id.i = i
    w.c1.i = 'v1' i;   w.c2.i = i + 2;   w.c3.i = 'v3' i;   w.c4.i = i + 4
    w.c5.i = 'v5' i;   w.c6.i = i + 6;   w.c7.i = 'v7' i;   w.c8.i = i + 8
    w.c9.i = 'v9' i;   w.c10.i = i + 10; w.c11.i = 'v11' i; w.c12.i = i + 12
    w.c13.i = 'v13' i; w.c14.i = i + 14; w.c15.i = 'v15' i; w.c16.i = i + 16
    w.c17.i = 'v17' i; w.c18.i = i + 18; w.c19.i = 'v19' i
  end
  w.id.0 = n
  w.c1.0 = n;  w.c2.0 = n;  w.c3.0 = n;  w.c4.0 = n;  w.c5.0 = n
  w.c6.0 = n;  w.c7.0 = n;  w.c8.0 = n;  w.c9.0 = n;  w.c10.0 = n
  w.c11.0 = n; w.c12.0 = n; w.c13.0 = n; w.c14.0 = n; w.c15.0 = n
  w.c16.0 = n; w.c17.0 = n; w.c18.0 = n; w.c19.0 = n
  t = time('E')
  call Figure key'.plain', t
  drop w.
  return

/* n single-row INSERTs into INS through SQLCOMMAND; the plain figure is the
   same loop building the same statement texts without running them. */
Inserts: procedure
  parse arg n
  failed = 0
  call sqlcommand 'DELETE FROM ins'  /* empty for every run */
  call time 'R'
  do i = 1 to n
    if sqlcommand("INSERT INTO ins VALUES (" || i || ", 'name " || i || "', " ,
                  || i + 0.25 || ", 'd-" || 10000000 + i || "')") <> 0 then
      failed = failed + 1
  end
  t = time('E')
  if failed > 0 then call Check 'insert:' failed 'INSERTs failed:' sqlca.sqlerrm
  call sqlcommand 'C', 'SELECT count(*) AS cnt FROM ins'
  if c.cnt.1 <> n then call Check 'insert: table holds' c.cnt.1 'rows, not' n
  call Figure 'insert.sqlcommand', t

  call time 'R'
  do i = 1 to n
    text = "INSERT INTO ins VALUES (" || i || ", 'name " || i || "', " ,
           || i + 0.25 || ", 'd-" || 10000000 + i || "')"
  end
  t = time('E')
  call Figure 'insert.plain', t
  return

/* SQLPREPARE, SQLOPEN, then SQLFETCH one row at a time into S.COLUMN until
   it returns 0, SQLCLOSE. Plain REXX sets the same four variables n times. */
FetchSingle: procedure
  parse arg n
  got = 0
  call time 'R'
  rc = sqlprepare('S', 'SELECT id, name, price, d FROM Q4F')
  if rc = 0 then rc = sqlopen('S')
  if rc = 0 then
    do while sqlfetch('S') > 0
      got = got + 1
    end
  call sqlclose 'S'
  t = time('E')
  if rc <> 0 | got <> n then call Check 'fetch1: result' rc 'rows' got sqlca.sqlerrm
  else if s.id <> n | s.d \== 'd-' || (10000000 + n) then
    call Check 'fetch1: last row differs'
  call sqldispose 'S'
  call Figure 'fetch1.sqlfetch', t

  drop s.
  call time 'R'
  do i = 1 to n
    s.id = i
    s.name = 'name' i
    s.price = i + 0.25
    s.d = 'd-' || (10000000 + i)
  end
  t = time('E')
  call Figure 'fetch1.plain', t
  return

/* The same query read with SQLFETCH(name, block) into S.COLUMN.1..block
   and S.COLUMN.0, until a call returns 0. Plain REXX fills the same block
   variables with the same rows. */
FetchBlocks: procedure
  parse arg n, block
  key = 'fetch'block
  got = 0
  call time 'R'
  rc = sqlprepare('S', 'SELECT id, name, price, d FROM Q4F')
  if rc = 0 then rc = sqlopen('S')
  if rc = 0 then
    do forever
      k = sqlfetch('S', block)
      if k <= 0 then leave
      got = got + k
    end
  call sqlclose 'S'
  t = time('E')
  if rc <> 0 | got <> n | k < 0 then
    call Check key': result' rc k 'rows' got sqlca.sqlerrm
  call sqldispose 'S'
  call Figure key'.sqlfetch', t

  drop s.
  call time 'R'
  i = 0
  do while i < n
    m = min(block, n - i)
    do k = 1 to m
      i = i + 1
      s.id.k = i
      s.name.k = 'name' i
      s.price.k = i + 0.25
      s.d.k = 'd-' || (10000000 + i)
    end
    s.id.0 = m; s.name.0 = m; s.price.0 = m; s.d.0 = m
  end
  t = time('E')
  call Figure key'.plain', t
  return
