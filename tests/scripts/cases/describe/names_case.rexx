/* Describing leaves the column names as the server gave them and gives
   the same values every time; a fetch upper-cases them, and a describe
   after it reports the upper-case names. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (MixedName int, lower char(5) not null)'
call SQLCOMMAND "insert into items values (1, 'one')"
call SQLPREPARE 'q', 'select MixedName, lower from items'
call describe
call describe
say 'open' SQLOPEN('q') 'fetch' SQLFETCH('q') 'Q.MIXEDNAME' q.mixedname 'Q.LOWER' q.lower
call describe
say 'prepared again' SQLPREPARE('q', 'select MixedName, lower from items')
call describe
exit 0

describe:
  say 'describe' SQLDESCRIBE('q') 'intcode' sqlca.intcode
  do i = 1 to q.column.name.0
    say '  ' q.column.name.i q.column.type.i q.column.size.i q.column.precision.i q.column.scale.i q.column.nullable.i
  end
  return
