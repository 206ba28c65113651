/* The statements an mSQL 4.2 server was recorded answering, in the order
   recorded, each with the server's answer: row counts, rows, error texts.
   A NULL shows as <null>. Where the server spills an over-long CHAR value
   into the next field, the engine only cuts it. */
call SQLCONNECT 'c1', , , 'test'
call SQLVARIABLE 'NULLSTRINGOUT', '<null>'
all = 'i ui i8 i16 i64 u64 r c t m d tm ip cidr dt mt mdt ip6 c6 nn'
call ask 'create table alltypes (i int, ui uint, i8 int8, i16 int16, i64 int64, u64 uint64,',
         'r real, c char(10), t text(20), m money, d date, tm time, ip ipv4, cidr cidr4,',
         'dt datetime, mt millitime, mdt millidatetime, ip6 ipv6, c6 cidr6, nn char(5) not null)'
call ask 'create table emp (id int not null, name char(20), dept char(10), salary money, hired date)'
call ask "insert into alltypes values (-7, 4000000000, -127, 32767, -9000000000,",
         "18000000000000000000, 3.25, 'abc', 'long text', 12.34, '1-Jan-1997', '13:45:07',",
         "'192.168.1.20', '10.0.0.0/8', '24-Dec-2024 10:11:12', '10:11:12.345',",
         "'24-Dec-2024 10:11:12.345', '::1', '2001:db8::/32', 'x')"
call ask "insert into alltypes (nn) values ('y')"
call ask "insert into alltypes (i, c, t, nn) values (0, '', '', 'z')"
call ask "insert into emp values (1, 'Alice', 'eng', 1000.50, '3-Mar-2001')"
call ask "insert into emp values (2, 'bob', 'eng', 900, '15-Jul-1999'), (3, 'Carol', 'ops', NULL, NULL), (4, 'dave', 'ops', 750.25, '1-Jan-2010')"
call ask "insert into emp (id, name) values (5, 'O\'Neil')"
call ask 'select * from alltypes', all
call ask 'select name from emp where id = 99', 'name'
call ask "update emp set dept = 'mgmt' where dept = 'ops'"
call ask "update emp set dept = 'x' where id = 99"
call ask "insert into emp values (9, 'tmp', 'tmp', 1, '1-Jan-2000')"
call ask "delete from emp where dept = 'tmp'"
call ask 'delete from emp where id = 99'
call ask 'selec * from emp'
call ask 'select * from emp where'
call ask "select name from emp where name = 'unterminated"
call ask 'select * from nosuch'
call ask 'insert into nosuch values (1)'
call ask 'select nosuch from emp'
call ask 'select * from emp where nosuch = 1'
call ask 'select name from emp order by nosuch'
call ask "insert into emp (name) values ('noid')"
call ask "insert into emp values (NULL, 'x', 'y', 1, '1-Jan-2000')"
call ask 'update emp set id = NULL where id = 1'
call ask 'create unique index emp_id on emp (id)'
call ask "insert into emp (id, name) values (1, 'dup')"
call ask 'create unique index bad on emp (dept)'
call ask "insert into emp (id, hired) values (20, '31-Foo-2000')"
call ask "insert into emp (id, name) values ('abc', 'x')"
call ask "insert into emp (id, name) values (21, 'this name is much longer than twenty')"
call ask "insert into alltypes (i8, nn) values (300, 'q')"
call ask 'create sequence on emp step 5 value 100'
call ask 'select _seq from emp', '_seq'
call ask 'select _seq from emp', '_seq'
call ask 'create sequence on emp'
call ask 'drop sequence from emp'
call ask 'select _seq from emp', '_seq'
call ask 'select _rowid, id, name from emp where id < 10 order by id', '_rowid id name'
call ask 'select name from emp where _rowid = 1', 'name'
call ask 'select _nosuch from emp', '_nosuch'
call ask 'select id, name from emp order by id desc limit 2', 'id name'
call ask 'select id, name from emp order by id limit 2 offset 1', 'id name'
call ask 'select id from emp limit 0', 'id'
call ask "select name from emp where name like 'A%'", 'name'
call ask "select name from emp where name clike 'a%'", 'name'
call ask "select name from emp where name rlike '^[a-c]'", 'name'
call ask "select name from emp where name slike 'dave'", 'name'
call ask "select name from emp where name not like '%a%'", 'name'
call ask "select upper(name), length(name) 'len', substr(name, 1, 2) from emp where id < 3",,
         'upper len substr'
call ask 'select nosuchfn(name) from emp', 'x'
call ask 'select distinct dept from emp order by dept', 'dept'
call ask 'select name from emp where id between 2 and 3', 'name'
call ask 'drop table alltypes'
call ask 'drop table alltypes'
call ask 'drop index emp_id from emp'
exit 0
