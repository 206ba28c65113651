/* Values keep their length end to end: a long text, UTF-8, an empty text
   beside a NULL; DBMSVERSION is the server's version. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCOMMAND 'create table notes (id int, body text)'
long = copies('0123456789', 20000)
stmt = "insert into notes values (1, '" || long || "')"
call try "SQLCOMMAND(stmt)"
call try "SQLCOMMAND(""insert into notes values (2, 'Grüße, ½ €')"")"
call try "SQLCOMMAND(""insert into notes values (3, '')"")"
call try "SQLCOMMAND('insert into notes values (4, null)')"
call SQLVARIABLE 'NULLSTRINGOUT', '<null>'
call tryrows "SQLCOMMAND('q', 'select id, body, octet_length(body) as bytes from notes order by id')"
say '   long value intact:' (q.body.1 == long) 'length' length(q.body.1) q.bytes.1
do i = 2 to q.id.0
  say '  ' q.id.i '[' || q.body.i || ']' length(q.body.i) q.bytes.i
end
call SQLCOMMAND 'v', 'show server_version'
if SQLGETINFO(, 'DBMSVERSION') == v.server_version.1 then say '   DBMSVERSION is the server''s'
exit 0
