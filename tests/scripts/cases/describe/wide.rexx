/* A query of 80 columns is described whole. */
call SQLCONNECT 'c1', , , 'test'
list = ''
do i = 1 to 80
  if i // 2 then list = list',' i 'as n'i
  else list = list", 'v"i"' as s"i
end
call SQLPREPARE 'w', 'select' substr(list, 3)
say 'describe' SQLDESCRIBE('w')
right = 0
do i = 1 to 80
  if i // 2 then expect = 'n'i 'INT 4 4 0 1'
  else expect = 's'i 'CHAR' length('v'i) length('v'i) '0 1'
  got = w.column.name.i w.column.type.i w.column.size.i w.column.precision.i w.column.scale.i w.column.nullable.i
  if got == expect then right = right + 1
  else say 'column' i 'is' got
end
say 'columns described right:' right
say 'counts:' w.column.name.0 w.column.type.0 w.column.size.0 w.column.precision.0 w.column.scale.0 w.column.nullable.0
say 'column 80:' w.column.name.80 w.column.type.80 w.column.size.80
say 'fetch' SQLFETCH('w') 'W.N79' w.n79 'W.S80' w.s80
