/* Describing a query of two columns into the stem S: the six attributes
   of column 1, then those of column 2, then the six .0 variables; the
   variable trace on standard error shows the order. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int not null, name char(20))'
call SQLPREPARE 'q', 'select id, name from items'
call SQLVARIABLE 'DEBUG', 1
say SQLDESCRIBE('q', 's')
call SQLVARIABLE 'DEBUG', 0
do i = 1 to s.column.name.0
  say s.column.name.i s.column.type.i s.column.size.i s.column.precision.i s.column.scale.i s.column.nullable.i
end
say s.column.name.0 s.column.type.0 s.column.size.0 s.column.precision.0 s.column.scale.0 s.column.nullable.0
