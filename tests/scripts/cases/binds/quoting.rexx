/* The placemarker scan reads mSQL's quoting on the embedded engine: a
   backslash escapes a quote or a backslash inside a literal, so a ? or a
   :30 after it is read as the language reads it. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int, name char(20), note char(20), at time)'
call tryrows "SQLCOMMAND('s', 'insert into items values (?, ''it\''s ?'', ''a \\ b'', ''12:30:00'')', 1)"
call tryrows "SQLCOMMAND('s', 'insert into items values (2, ''it\''s'', ''\\'', ?)', '08:15:00')"
call tryrows "SQLCOMMAND('s', 'select id, name, note, at from items where name = ''it\''s ?'' or id = ?', 2)"
do i = 1 to s.id.0
  say '   ' s.id.i '|' || s.name.i || '|' s.note.i s.at.i
end
call tryrows "SQLCOMMAND('s', 'select id from items where note = ''\\'' and id = ? # ?', 2)"
call tryrows "SQLCOMMAND('s', 'select id from items where id = :a', 2)"
exit 0
