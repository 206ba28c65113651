/* SQLDESCRIBE of PostgreSQL columns: each type with the nearest mSQL type
   and its length; char and varchar with their declared length. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCOMMAND 'create table kinds (a int2, b int4, c int8, d numeric(10,2), e float8,',
  'f money, g char(4), h varchar(30), i text, j date, k time, l timestamp, m inet,',
  'n cidr, o bool, p bytea, q uuid)'
call try "SQLPREPARE('s', 'select * from kinds')"
call try "SQLDESCRIBE('s', 'd')"
do i = 1 to d.column.name.0
  say '  ' left(d.column.name.i, 3) left(d.column.type.i, 9) d.column.size.i
end
exit 0
