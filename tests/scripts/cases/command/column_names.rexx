/* Column names become upper-case tails, also names that are not REXX
   symbols: a script reaches them through a variable tail. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, MixedCase char(20), lower_name real)'
call SQLCOMMAND "insert into items values (1, 'one', 1.5)"
call SQLCOMMAND "insert into items values (2, 'two', 2.5)"
call tryrows "SQLCOMMAND('q', 'select count(*) from items')"
n = 'COUNT(*)'
say '   Q.COUNT(*).1' q.n.1 'Q.COUNT(*).0' q.n.0
call tryrows "SQLCOMMAND('q', 'select id, MixedCase, lower_name from items order by id')"
say '   Q.MIXEDCASE.2' q.mixedcase.2 'Q.LOWER_NAME.2' q.lower_name.2 'Q.MIXEDCASE.0' q.mixedcase.0
call tryrows "SQLCOMMAND('q', 'select id + 1, name2 from (select id, MixedCase as name2 from items) order by 1')"
n = 'ID + 1'
say '   Q.ID + 1.1' q.n.1 'Q.NAME2.1' q.name2.1
call tryrows "SQLCOMMAND('q', 'select id as ""my id"", ''a b'' as ""Two Words"" from items where id = 2')"
n = 'MY ID'; m = 'TWO WORDS'
say '   Q.MY ID.1' q.n.1 'Q.TWO WORDS.1' q.m.1 'Q.TWO WORDS.0' q.m.0
exit 0
