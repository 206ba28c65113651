/* Table names differing in case only are tables of their own, as in mSQL;
   a name in another case than any table's is unknown. */
call SQLCONNECT 'c1', , , 'test'
call SQLVARIABLE 'NULLSTRINGOUT', '<null>'
call ask 'create table emp (id int, v real)'
call ask 'create table Emp (id int, name char(5))'
call ask 'create table EMP (code char(3))'
call ask 'create table Emp (x int)'
call ask "insert into emp values (1, 1.50)"
call ask "insert into Emp values (2, 'two')"
call ask "insert into Emp (id, name) values (3, 'three')"
call ask "insert into EMP values ('abc')"
call ask 'select * from emp', 'id v'
call ask 'select id, name from Emp order by id desc', 'id name'
call ask 'select * from EMP', 'code'
call ask 'select * from eMP', 'code'
call ask 'select e.id, f.name, g.code from emp e, Emp f, EMP g where f.id = 2', 'id name code'
call ask "select Emp.id 'a', emp.id 'b' from emp, Emp where Emp.id = emp.id + 1", 'a b'
/* SQL beyond mSQL's is refused where SQLite would take the other table. */
call ask 'select id from Emp union select id from emp', 'id'
call ask 'select id from emp union select id from emp', 'id'
call ask "update Emp set name = 'deux' where id = 2"
call ask 'delete from Emp where id = 3'
call ask 'select _rowid, id, name from Emp', '_rowid id name'
call ask 'create index i on Emp (name)'
call ask 'create index i on emp (id)'
call ask 'create sequence on Emp step 2'
call ask 'select _seq from Emp', '_seq'
call ask 'select _seq from emp', '_seq'
call SQLCOMMAND 't', 'select _timestamp from Emp'
say 'timestamp kept' (t._timestamp.0 = 1 & verify(t._timestamp.1, '0123456789') = 0)
call ask 'drop index i from Emp'
call ask 'drop table Emp'
call ask 'select * from Emp', 'id'
call ask 'select id from emp', 'id'
call ask 'create table Emp (other int)'
call ask 'select * from Emp', 'other'
exit 0
