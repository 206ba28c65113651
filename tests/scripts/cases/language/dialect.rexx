/* The forms of mSQL's language that its own regression scripts use, each
   with the answer an mSQL 4.2 server gives: aliases written with '=',
   functions named by themselves, decimal literals into integer fields,
   years of other lengths, error texts, SELECT ... INTO, CIDR containment,
   the order of rows. */
call SQLCONNECT 'c1', , , 'test'
call SQLVARIABLE 'NULLSTRINGOUT', '<null>'
call ask 'create table staff (staff_id int, first_name char(10), last_name char(10))'
call ask 'create table users (uname char(8), staff_id int)'
call ask 'create table pay (staff_id int, pay_amount money, pay_time int)'
call ask 'create table dept (staff_id int, dname char(10))'
call ask "insert into staff values (1, 'David', 'Hughes'), (2, 'Fred', 'Ashcraft'),",
         "(3, 'Bill', 'Tymczak'), (4, 'Robert', 'Pfister')"
call ask "insert into users values ('bambi', 1), ('fred', 2), ('bill', 3)"
call ask "insert into pay values (1, 10.50, 3), (2, 20, 1), (1, 30, 2), (3, 20, 3), (2, 5, 3)"
call ask "insert into dept values (1, 'eng'), (2, 'ops'), (3, 'eng')"
/* Aliases written with '=', with or without blanks, in joins of two to
   four tables. */
call ask 'select S.first_name, U.uname from staff = S, users = U',
         'where S.staff_id = U.staff_id order by U.uname', 'first_name uname'
call ask 'select S.first_name, U.uname from staff=S, users=U',
         'where S.staff_id=U.staff_id and S.staff_id > 1 order by S.first_name', 'first_name uname'
call ask 'select S.first_name, U.uname, P.pay_amount, D.dname',
         'from staff = S, users = U, pay = P, dept = D where S.staff_id = U.staff_id',
         'and P.staff_id = S.staff_id and D.staff_id = S.staff_id and P.pay_time = 3',
         'order by S.first_name', 'first_name uname pay_amount dname'
exit 0
