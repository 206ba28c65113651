/* Commands that fail: no connection, a statement the server rejects, an
   empty statement, and a call without arguments. */
call tryrows "SQLCOMMAND('select 1')"
call tryrows "SQLCOMMAND('q', 'select 1')"
call SQLCONNECT 'c1', , , 'test'
call tryrows "SQLCOMMAND('create table items (id int not null, name char(20))')"
call tryrows "SQLCOMMAND(""insert into items values (1, 'one')"")"
call tryrows "SQLCOMMAND('q', 'select nosuchcolumn from items')"
call tryrows "SQLCOMMAND('q', 'selec id from items')"
call tryrows "SQLCOMMAND('q', 'insert into nosuchtable values (1)')"
call tryrows "SQLCOMMAND('q', '')"
call tryrows "SQLCOMMAND('q', , 'x')"
/* the third and later arguments are the values of ? placemarkers: values
   for a text without placemarkers are refused, and nothing runs */
call tryrows "SQLCOMMAND('q', 'select id, name from items', 'bind me', 42)"
say '   Q.ID.1' q.id.1 'Q.NAME.1' q.name.1 'Q.ID.0' q.id.0
call tryrows "SQLCOMMAND('q', ""update items set name = 'uno'"", 'x')"
/* a question mark inside a literal is no placemarker */
call tryrows "SQLCOMMAND('q', ""insert into items values (2, 'why?')"")"
call tryrows "SQLCOMMAND('q', 'select name from items where id = 2', 'bound')"
say '   Q.NAME.1' q.name.1
call tryrows "SQLCOMMAND('q', 'select name from items where id = ?', '2')"
say '   Q.NAME.1' q.name.1
call tryrows "SQLCOMMAND('q', 'select ? from items')"
say '   Q.?.0' q.?.0 'Q.?.1 |'q.?.1'|'
/* with connections open but none current */
call SQLCONNECT 'c2', , , 'test'
call SQLDISCONNECT 'c2'
call tryrows "SQLCOMMAND('q', 'select 1')"
call SQLDISCONNECT 'c1'
call tryrows "SQLCOMMAND('q', 'select 1')"
call refused "SQLCOMMAND()"
exit 0
