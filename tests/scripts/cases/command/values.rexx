/* Values come back byte for byte: blanks inside and around them, quotes,
   control characters, and a value of one megabyte. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, name char(40), body text)'
stmt.1 = "insert into items values (1, '  two  blanks  ', 'x')"
stmt.2 = "insert into items values (2, 'it''s ""quoted""', 'y')"
stmt.3 = "insert into items values (3, 'tab" || '09'x || "nl" || '0a'x || "end', 'z')"
do i = 1 to 3
  say 'insert' i '=>' SQLCOMMAND(stmt.i) 'rowcount' sqlca.rowcount
end
say 'select =>' SQLCOMMAND('q', 'select id, name from items order by id') 'rowcount' sqlca.rowcount
do i = 1 to q.id.0
  say '   'q.id.i c2x(q.name.i) length(q.name.i)
end
say '   |'q.name.1'|'
say '   |'q.name.2'|'
big = copies('0123456789abcdef', 65536)          /* 1 MB */
say 'insert 1 MB =>' SQLCOMMAND("insert into items values (4, 'big', '"big"')") 'rowcount' sqlca.rowcount
say 'select 1 MB =>' SQLCOMMAND('b', 'select body from items where id = 4')
say '   length' length(b.body.1) 'same:' (b.body.1 == big)
say 'length on the server =>' SQLCOMMAND('b', 'select length(body) as n from items where id = 4')
say '   B.N.1' b.n.1
say 'sqlcode' sqlca.sqlcode 'intcode' sqlca.intcode
