/* Fetching one row at a time: each call returns the result set's row
   count while rows remain, then 0; the row goes into NAME.COLUMN. */
call SQLCONNECT 'c1', , , 'test'
call make_items 'one two three'
call tryrows "SQLPREPARE('s1', 'select id, name from items order by id')"
call tryrows "SQLOPEN('s1')"
do 4
  drop s1.
  call tryrows "SQLFETCH('S1')"
  say '   S1.ID' s1.id 'S1.NAME' s1.name
end
/* an empty number of rows is single-row mode too */
call tryrows "SQLPREPARE('s1', 'select id, name from items order by id desc')"
call tryrows "SQLOPEN('s1')"
call tryrows "SQLFETCH('s1', '')"
say '   S1.ID' s1.id 'S1.NAME' s1.name 'S1.ID.1' symbol('S1.ID.1')
/* opening or executing an open statement again runs it afresh */
call tryrows "SQLOPEN('s1')"
call tryrows "SQLEXECUTE('s1')"
call tryrows "SQLFETCH('s1')"
say '   S1.ID' s1.id 'S1.NAME' s1.name
/* a query without rows */
call tryrows "SQLPREPARE('empty', 'select id from items where id > 10')"
call tryrows "SQLOPEN('empty')"
call tryrows "SQLFETCH('empty')"
say '   EMPTY.ID' symbol('EMPTY.ID')
exit 0
