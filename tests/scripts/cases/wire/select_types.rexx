/* A SELECT from an mSQL server: values of every type, NULLs and empty
   strings into a stem with the row count; then SQLDESCRIBE with the
   server's field types, NOT NULL and lengths. */
call replay '08-select-all-types-nulls 08-select-all-types-nulls'
call try "SQLCONNECT('c1', 'root', , 'wire', replay.host)"
call tryrows "SQLCOMMAND('q', 'select * from alltypes')"
do n = 1 to q.i.0
  say '   row' n': i' q.i.n 'i8' q.i8.n 'u64' q.u64.n 'r' q.r.n 'c |'q.c.n'| t |'q.t.n'|',
      'm' q.m.n 'd' q.d.n 'ip' q.ip.n 'mdt' q.mdt.n 'ip6' q.ip6.n 'nn' q.nn.n
end
call try "SQLDISCONNECT('c1')"
/* a second connection: a prepared query is run when it is described */
call try "SQLCONNECT('c2', 'root', , 'wire', replay.host)"
call try "SQLPREPARE('s', 'select * from alltypes')"
call try "SQLDESCRIBE('s', 'd')"
do c = 1 to d.column.name.0
  say '  ' d.column.name.c d.column.type.c d.column.size.c d.column.nullable.c
end
call try "SQLDISCONNECT('c2')"
exit 0
