/* SQLDESCRIBE failures: no current connection, bad or unknown statement
   names, bad stem names, statements without a result set, and argument
   counts; and a statement of a connection that is not current. */
call try "SQLDESCRIBE('q')"
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, name char(8))'
call SQLCOMMAND "insert into items values (1, 'one')"
call try "SQLPREPARE('ins', ""insert into items values (2, 'two')"")"
call try "SQLDESCRIBE('ins')"
call try "SQLDESCRIBE('nosuch')"
call try "SQLDESCRIBE('')"
call try "SQLDESCRIBE('a b')"
call try "SQLPREPARE('q', 'select id, name from items')"
call try "SQLDESCRIBE('q', 'a b')"
call try "SQLDESCRIBE('q', 'stem.sub')"
say '   STEM.SUB.COLUMN.NAME.1' stem.sub.column.name.1
call try "SQLDESCRIBE('q', '')"
say '   Q.COLUMN.NAME.2' q.column.name.2
call try "SQLDESCRIBE('Q', 'lower')"
say '   LOWER.COLUMN.TYPE.2' lower.column.type.2 'LOWER.COLUMN.TYPE.0' lower.column.type.0
call try "SQLDESCRIBE('q', '   ')"
call refused "SQLDESCRIBE()"
call refused "SQLDESCRIBE('q', 's', 'x')"
say '-- a statement of another connection'
call try "SQLCONNECT('c2', , , 'test')"
call try "SQLDESCRIBE('q', 'other')"
say '   OTHER.COLUMN.NAME.1' other.column.name.1 'OTHER.COLUMN.NAME.0' other.column.name.0
call try "SQLDISCONNECT('c2')"
call try "SQLDESCRIBE('q', 'other')"
call try "SQLDESCRIBE('nosuch')"
call try "SQLDEFAULT('c1')"
call try "SQLDESCRIBE('q', 'other')"
call try "SQLDISCONNECT('c1')"
call try "SQLDESCRIBE('q', 'other')"
exit 0
