/* The same statements on the embedded engine and on PostgreSQL give the
   same answers: row counts, stems, NULL as NULLSTRINGOUT, ROWLIMIT. The
   PostgreSQL run is printed; the embedded one is compared with it. */
stmt.1 = "insert into items values (1, 10)"
stmt.2 = "insert into items values (2, 20)"
stmt.3 = "insert into items values (3, null)"
stmt.4 = "update items set qty = 25 where id = 2"
stmt.5 = "update items set qty = 1 where id = 9"
stmt.6 = "q:select id, qty from items order by id"
stmt.7 = "q:select qty from items where id = 3"
stmt.8 = "delete from items where qty > 15"
stmt.9 = "q:select id, qty from items order by id"
stmt.0 = 9
call SQLCONNECT 'pg', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCONNECT 'embedded', , , 'test'
do e = 1 to 2
  engine = word('pg embedded', e)
  call SQLDEFAULT engine
  call SQLVARIABLE 'NULLSTRINGOUT', '<null>'
  call SQLCOMMAND 'create table items (id int not null, qty int)'
  out.e.0 = 0
  do i = 1 to stmt.0
    if left(stmt.i, 2) == 'q:' then do
      drop q.
      rc = SQLCOMMAND('q', substr(stmt.i, 3))
      line = substr(stmt.i, 3) '=>' rc 'rowcount' sqlca.rowcount || ':' cells('ID') cells('QTY')
    end
    else line = stmt.i '=>' SQLCOMMAND(stmt.i) 'rowcount' sqlca.rowcount
    n = out.e.0 + 1
    out.e.n = line
    out.e.0 = n
  end
  call SQLVARIABLE 'ROWLIMIT', 2
  rc = SQLCOMMAND('q', 'select id from items order by id')
  call SQLCOMMAND 'insert into items values (4, 40)'
  rc = SQLCOMMAND('q', 'select id from items order by id')
  n = out.e.0 + 1
  out.e.n = 'with ROWLIMIT 2:' rc q.id.0 q.id.1 q.id.2
  out.e.0 = n
  call SQLVARIABLE 'ROWLIMIT', 0
  call SQLCOMMAND 'drop table items'
end
do i = 1 to out.1.0
  say out.1.i
  if out.1.i \== out.2.i then say '   but embedded:' out.2.i
end
exit 0

/* The values of column NAME of the result stem Q., each in brackets. */
cells: procedure expose q.
  if symbol('q.' || arg(1) || '.0') \== 'VAR' then return ''
  list = ''
  do r = 1 to value('q.' || arg(1) || '.0')
    list = list '[' || value('q.' || arg(1) || '.' || r) || ']'
  end
  return strip(list)
