/* Line 1 is the loading prologue in a plain regina; @P@ is the prefix, @PN@ the package. */
say 'version' @P@Variable('VERSION')
say 'connect' @P@Connect('c1', , , 'testdb') @P@Default()
say 'create' @P@Command('create table t (id int not null, name char(10), price real)')
do i = 1 to 3
  say 'insert' @P@Command("insert into t values (" i ", 'n" || i || "'," i * 1.5 ")") @P@ca.rowcount
end
say 'null row' @P@Command('insert into t (id) values (4)')
say 'nullstring' @P@Variable('NULLSTRINGOUT', '<null>')
say 'query' @P@Command('q', 'select id, name, price from t order by id') @P@ca.rowcount
do i = 0 to q.id.0
  say ' ' i q.id.i q.name.i q.price.i
end
say 'rowlimit' @P@Variable('rowlimit', 2) @P@Command('lim', 'select id from t') lim.id.0
call @P@Variable 'ROWLIMIT', 0
say 'prepare' @P@Prepare('s1', 'select id, name from t order by id desc')
say 'open' @P@Open('s1') @P@ca.rowcount
say 'fetch' @P@Fetch('s1') s1.id s1.name
say 'fetch 2' @P@Fetch('s1', 2) s1.id.0 s1.id.1 s1.name.2
say 'fetch rest' @P@Fetch('s1', 0) s1.id.0
say 'describe' @P@Describe('s1', 'd')
do i = 1 to d.column.name.0
  say ' ' d.column.name.i d.column.type.i d.column.size.i d.column.nullable.i
end
say 'close' @P@Close('s1') @P@Fetch('s1') @P@ca.intcode @P@ca.interrm
say 'info' @P@GetInfo(, 'DATATYPES', 'info.') info.0 info.1 info.10
say 'info' @P@GetInfo('c1', 'DESCRIBECOLUMNS')
say 'internal error' @P@Dispose('nosuch') @P@ca.intcode '|' @P@ca.interrm
say 'database error' @P@Command('select nope from t') @P@ca.sqlcode @P@ca.sqlstate '|' @P@ca.sqltext
say 'after error' @P@Commit() @P@ca.sqlcode @P@ca.intcode '[' || @P@ca.sqlerrm || ']'
say 'getdata' @P@GetData('x', 'y')
say 'loadfuncs again' @P@LoadFuncs()
say 'dispose' @P@Dispose('s1') @P@Disconnect('c1') @P@Default()
/* Left open for the end of the package: a connection with an open statement. */
say 'connect 2' @P@Connect('c2', , , 'testdb')
say 'left open' @P@Prepare('s2', 'select name from t') @P@Open('s2') @P@Fetch('s2') s2.name
exit 3
