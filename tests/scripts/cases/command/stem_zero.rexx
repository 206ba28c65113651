/* A fill of many rows into STEM.COLUMN.n leaves STEM.0, which no fill
   sets, as the script had it: unset, set, taken from the stem's default
   value, dropped under a default, in a procedure that exposes the stem, under
   a stem given with a dot, and after a fill that fails part way. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, name char(20))'
do i = 1 to 40
  call SQLCOMMAND "insert into items values ("i", 'n"i"')"
end
call try "SQLCOMMAND('q', 'select * from items')"
say '   Q.ID.0' q.id.0 'Q.0' symbol('Q.0') q.0
q.0 = 7
call try "SQLCOMMAND('q', 'select * from items')"
say '   Q.ID.0' q.id.0 'Q.0' symbol('Q.0') q.0
r. = 'default'
call try "SQLCOMMAND('r', 'select * from items')"
say '   R.ID.0' r.id.0 'R.0' symbol('R.0') r.0
u. = 'default'
drop u.0
call try "SQLCOMMAND('u', 'select * from items')"
say '   U.ID.0' u.id.0 'U.0' symbol('U.0') u.0 'U.1' u.1
call exposing
say '   W.ID.0' w.id.0 'W.0' symbol('W.0')
call try "SQLCOMMAND('a.b', 'select * from items')"
say '   A.B.ID.0' a.b.id.0 'A.0' symbol('A.0') 'A.B.0' symbol('A.B.0')
/* the engine fails at row 2000 of a result read as it goes */
call SQLVARIABLE 'STREAMING', 1
text = 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000)',
  'SELECT x, CASE WHEN x = 2000 THEN abs(-9223372036854775808 + 2000 - x) ELSE x END AS y FROM c'
call try "SQLPREPARE('s', text)"
call try "SQLOPEN('s')"
call try "SQLFETCH('s', 0)"
say '   S.X.1999' s.x.1999 'S.X.0' symbol('S.X.0') 'S.0' symbol('S.0')
exit 0

exposing: procedure expose w.
  call try "SQLCOMMAND('w', 'select * from items')"
  say '   W.0' symbol('W.0')
  return
