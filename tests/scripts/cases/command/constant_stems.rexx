/* A stem or statement name that is a constant symbol (beginning with a
   digit or a full stop) names variables REXX can never read: it is refused
   as garbage by every function that sets variables under it. A digit
   after the first character is fine. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table items (id int)'
call SQLCOMMAND 'insert into items values (7)'
names = '1ABC 0 9.9 .X 7x'
do i = 1 to words(names)
  call try "SQLCOMMAND('" || word(names, i) || "', 'select id from items')"
end
call try "SQLPREPARE('1X', 'select id from items')"
call try "SQLPREPARE('p', 'select id from items')"
call try "SQLDESCRIBE('P', '1X')"
call try "SQLDESCRIBE('P', '.D')"
call try "SQLGETINFO('c1', 'DBMSNAME', '9.')"
call try "SQLCOMMAND('A1', 'select id from items')"
say '   A1.ID.1' a1.id.1
call try "SQLDESCRIBE('P', 'D1')"
say '   D1.COLUMN.NAME.1' d1.column.name.1
exit 0
