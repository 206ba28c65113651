/* DATATYPES of a PostgreSQL connection: the types its columns read as,
   with and without a stem, and every type SQLDESCRIBE gives a column is
   among them. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call try "SQLGETINFO('c1', 'DATATYPES')"
listed = res
call try "SQLGETINFO('c1', 'DATATYPES', 't.')"
say '   ' t.0 t.1 t.16 '|' || t.17 || '|'
call SQLCOMMAND 'create table every (a int2, b int4, c int8, d oid, e float4, f money,',
  'g char(4), h text, i date, j timetz, k timestamptz, l inet, m cidr, n bytea, o interval)'
call SQLCOMMAND 'insert into every (l, m) values (''::1'', ''2001:db8::/32'')'
call try "SQLPREPARE('s', 'select * from every')"
call try "SQLDESCRIBE('s', 'd')"
described = ''
missing = ''
do i = 1 to d.column.type.0
  described = described d.column.type.i
  if wordpos(d.column.type.i, listed) = 0 then missing = missing d.column.type.i
end
say '    described:' || described
say '    not listed:' || missing
exit 0
