/* Each connection runs its commands on a statement of its own, apart
   from the named statements, one of which may be called DEFAULT. */
call SQLCONNECT 'c1', , , 'test'
call make_items 'one two'
call tryrows "SQLPREPARE('default', 'select name from items order by id')"
call tryrows "SQLOPEN('DEFAULT')"
call tryrows "SQLCOMMAND('a', 'select id from items order by id desc')"
say '   A.ID.1' a.id.1 'A.ID.0' a.id.0
call tryrows "SQLCONNECT('c2', , , 'test')"
call tryrows "SQLCOMMAND(""insert into items values (3, 'three')"")"
call tryrows "SQLCOMMAND('b', 'select nosuch from items')"
call tryrows "SQLDEFAULT('c1')"
call tryrows "SQLCOMMAND('a', 'select count(*) as n from items')"
say '   A.N.1' a.n.1
call tryrows "SQLFETCH('default')"
say '   DEFAULT.NAME' default.name
call tryrows "SQLDEFAULT('c2')"
call tryrows "SQLCOMMAND('b', 'select id from items where id = 3')"
say '   B.ID.1' b.id.1 'B.ID.0' b.id.0
call tryrows "SQLFETCH('default', 0)"
say '   DEFAULT.NAME.1' default.name.1 'DEFAULT.NAME.0' default.name.0
exit 0
