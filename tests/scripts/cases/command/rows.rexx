/* How many rows come back: none, a ROWLIMIT cut, and a later query with
   fewer rows, whose .0 variables tell how many of the stem are current. */
call SQLCONNECT 'c1', , , 'test'
call make_items 'item1 item2 item3 item4 item5'
call try "SQLCOMMAND('s', 'select id, name from items where id > 99')"
say '   S.ID.0' s.id.0 'S.NAME.0' s.name.0 'S.ID.1' symbol('S.ID.1') 'rowcount' sqlca.rowcount
call try "SQLCOMMAND('s', 'select id, name from items order by id')"
say '   S.ID.0' s.id.0 'S.NAME.5' s.name.5 'rowcount' sqlca.rowcount
call try "SQLCOMMAND('s', 'select id, name from items where id < 3 order by id desc')"
say '   S.ID.0' s.id.0 'rowcount' sqlca.rowcount
do i = 1 to 5
  say '   S.ID.'i s.id.i 'S.NAME.'i s.name.i
end
call try "SQLVARIABLE('ROWLIMIT', 2)"
call try "SQLCOMMAND('t', 'select id from items order by id')"
say '   T.ID.0' t.id.0 'T.ID.1' t.id.1 'T.ID.2' t.id.2 'T.ID.3' symbol('T.ID.3') 'rowcount' sqlca.rowcount
/* the rows the limit left unread do not disturb the next command */
call try "SQLCOMMAND('t', 'select count(*) as n from items')"
say '   T.N.1' t.n.1 'rowcount' sqlca.rowcount
call try "SQLVARIABLE('ROWLIMIT', 0)"
call try "SQLCOMMAND('t', 'select id from items order by id')"
say '   T.ID.0' t.id.0 'T.ID.5' t.id.5 'rowcount' sqlca.rowcount
exit 0
