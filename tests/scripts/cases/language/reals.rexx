/* A REAL shows as many decimals as the literal (or bound value) it was
   stored from, and a computed one its shortest exact form; the values
   still compare, sort, index and compute as numbers. */
call SQLCONNECT 'c1', , , 'test'
call SQLVARIABLE 'NULLSTRINGOUT', '<null>'
call ask 'create table r (id int, v real, w real not null)'
call ask "insert into r values (1, 3.25, 1.0), (2, 2.50, 2), (3, 0.1234567, -1.5e3)"
call ask "insert into r values (4, NULL, 7.000), (5, -0.10, +12.5), (6, .5, 100.)"
call ask 'select * from r order by v', 'id v w'
call ask 'select id, w from r where w >= 2.0 and w < 100 order by w desc', 'id w'
call ask 'select id from r where v = 2.5 or w = 7', 'id'
call ask "select v + 1 'a', w * 2 'b' from r where id = 2", 'a b'
call ask 'select distinct w from r where id < 3 or id = 4 order by w', 'w'
call ask 'insert into r values (10, NULL, 2.00)'
call ask 'select distinct w from r where id in (2, 10) order by w', 'w'
call ask 'select a.v, b.w from r a, r b where a.id = b.id and a.id = 2', 'v w'
/* A literal set keeps its decimals, an expression has none. */
call ask 'update r set v = 9.10, w = w / 4 where id = 1'
call ask 'select v, w from r where id = 1', 'v w'
call ask 'update r set w = 0.1 + 0.2 where id = 2'
call ask 'select w from r where id = 2', 'w'
/* Bound values keep theirs as literals do. */
call try "SQLCOMMAND('s', 'insert into r values (?, ?, ?)', '7', '12.300', '4')"
call try "SQLCOMMAND('s', 'update r set v = ? where id = ?', '-0.50', '6')"
call try "SQLCOMMAND('q', 'select id, v, w from r where v > ? order by id', '3')"
do i = 1 to q.id.0; say '  ' q.id.i q.v.i q.w.i; end
call try "SQLCOMMAND('s', 'insert into r values (?, ?, ?)', '8', 'x', '4')"
/* An index orders them as numbers; a unique one takes 2.5 and 2.50 as one. */
call ask 'create unique index r_v on r (v)'
call ask "insert into r values (9, 2.500, 1)"
call ask 'select id from r where v > 2.4 and v < 4 order by v', 'id'
/* SQL beyond mSQL's reads them too. */
call ask 'select * from r where id = 2 union select * from r where id = 1', 'id v w'
/* The decimals are kept out of sight: the fields are the table's. */
call SQLPREPARE 'p', 'select * from r'
call SQLDESCRIBE 'p'
drop column  /* set by ask */
line = '  '
do i = 1 to p.column.name.0; line = line p.column.name.i || '/' || p.column.type.i; end
say 'select * from r =>' line
exit 0
