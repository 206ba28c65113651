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
/* Functions: a result column is named by its function; chop, translate
   with ranges, and soundex's numeric code. */
call ask "select replace(first_name, 'A', 'a'), abs(staff_id), ceil(staff_id), floor(staff_id),",
         "mod(staff_id, 3), sign(staff_id), power(staff_id, 2), upper(first_name),",
         "lower(first_name), substr(first_name, 1, 2) from staff where staff_id = 2",,
         'replace abs ceil floor mod sign power upper lower substr'
call ask "select chop(first_name), translate(first_name, 'A-D', 'a-d'), soundex(first_name)",
         "from staff order by staff_id", 'chop translate soundex'
call ask "select translate(last_name, 'a-z', 'A-Z'), soundex(last_name) from staff",
         "order by staff_id", 'translate soundex'
call describe "select chop(first_name), translate(first_name, 'A-D', 'a-d'), soundex(first_name) from staff"
call ask "insert into users values ('Smith', 5), ('Smyth', 6), ('Lee', 7), ('Mike', 8), ('Tom', 9),",
         "('Bambi', 10), ('A', 11), ('a', 12), ('B', 13), ('Z', 14), ('AB', 15), ('BA', 16), ('', 17)"
call ask "select uname, soundex(uname), chop(uname) from users where staff_id > 4",,
         'uname soundex chop'
call ask "select uname from users where soundex(uname) = soundex('Smith') order by uname", 'uname'
call ask "delete from users where staff_id > 4"
/* A decimal literal goes into an integer field truncated toward zero; a
   comparison with one is refused as before. */
call ask 'create table nums (i int, u uint)'
call ask 'insert into nums values (1.5, 2.5), (2.7, 0.9), (-1.5, 1), (-2.7, 1)'
call ask 'select i, u from nums', 'i u'
call ask "update nums set i = 3.99 where u = 2"
call ask 'select i from nums where u = 2', 'i'
call ask 'select i from nums where i = 1.5', 'i'
/* Years of one to four digits are taken as written, two digits as a year
   of this century; they compare by date. */
call ask 'create table days (n int, d date)'
call ask "insert into days values (1, '1-Jan-999'), (2, '31-Dec-0050'), (3, '05-Mar-99'),",
         "(4, '1-Jan-1997')"
call ask "select n, d from days order by d", 'n d'
call ask "select n from days where d > '1-Jan-999' and d < '1-Jan-2000' order by n", 'n'
call ask "select n from days where d = '31-Dec-50'", 'n'
call ask "insert into days values (5, '1-Jan-20000')"
/* Error texts as the server's. */
call ask 'create index staff_idx on staff (staff_id)'
call ask 'create index bad_idx on staff (nosuch)'
call ask 'insert into staff (nosuch) values (1)'
call ask 'insert into staff (staff_id, Staff_id) values (1, 2)'
call ask 'drop index staff_idx'
call ask 'drop index staff_idx from staff'
/* SELECT ... INTO makes a table of the fields selected, with their types,
   and the rows. */
call ask "select staff_id, first_name into tmp_staff from staff where staff_id < 3"
call ask 'select * from tmp_staff order by staff_id', 'staff_id first_name'
call describe 'select * from tmp_staff'
call ask "select S.first_name 'who', P.pay_amount, P.pay_time into tmp_pay",
         "from staff = S, pay = P where S.staff_id = P.staff_id and P.pay_time = 3"
call ask 'select who, pay_amount from tmp_pay order by pay_amount', 'who pay_amount'
call ask "select staff_id into tmp_staff from staff"
call ask "select staff_id, staff_id into tmp_twice from staff"
call ask "select nosuch into tmp_none from staff"
call ask 'select * from tmp_none', 'x'
/* CIDR comparisons are containment: <= holds or is, < holds, > is held;
   < with a descending order finds the longest enclosing prefix. */
call ask 'create table routes (prefix cidr4, hop char(10))'
call ask "insert into routes values ('0.0.0.0/0', 'default'), ('10.0.0.0/8', 'ten'),",
         "('10.1.0.0/16', 'ten-one'), ('10.1.2.0/24', 'lan'), ('10.1.3.0/24', 'other'),",
         "('10.2.0.0/16', 'ten-two'), ('10.1.2.128/25', 'upper'), ('192.168.0.0/16', 'home'),",
         "('10.1.2.3/32', 'host'), ('11.0.0.0/8', 'eleven'), ('9.0.0.0/8', 'nine')"
call ask "select prefix, hop from routes where prefix <= '10.1.2.3/32' order by prefix",,
         'prefix hop'
call ask "select prefix from routes where prefix < '10.1.2.3/32' order by prefix desc limit 1",,
         'prefix'
call ask "select prefix from routes where prefix > '10.1.0.0/16' order by prefix", 'prefix'
call ask "select prefix from routes where prefix >= '10.1.0.0/16' order by prefix", 'prefix'
call ask "select prefix from routes where '10.1.2.0/24' >= prefix order by prefix", 'prefix'
call ask "select prefix from routes where prefix < '172.16.0.0/12' order by prefix", 'prefix'
call ask 'create table routes6 (prefix cidr6, hop char(10))'
call ask "insert into routes6 values ('::/0', 'default'), ('2405:8800::/32', 'isp'),",
         "('2405:8800:1::/48', 'site'), ('2405:8800:1:2::/64', 'lan'), ('2405:8801::/32', 'other'),",
         "('fe80::/10', 'link')"
call ask "select prefix, hop from routes6 where prefix <= '2405:8800:1::/48' order by prefix",,
         'prefix hop'
call ask "select prefix from routes6 where prefix < '2405:8800:1:2::1/128'",
         "order by prefix desc limit 1", 'prefix'
call ask "select prefix from routes6 where prefix > '2405:8800::/32' order by prefix", 'prefix'
/* Rows come in the order they are stored, not in an index's; rows that tie
   on ORDER BY too, and DISTINCT keeps each row's first place. */
call ask 'create index pay_idx on pay (pay_time)'
call ask "insert into pay values (2, 20, 5)"
call ask 'select staff_id, pay_time from pay where pay_time > 0', 'staff_id pay_time'
call ask 'select staff_id, pay_amount from pay order by pay_time desc', 'staff_id pay_amount'
call ask 'select distinct staff_id, pay_amount from pay order by staff_id desc',,
         'staff_id pay_amount'
call ask 'select distinct staff_id from pay where pay_time >= 2', 'staff_id'
call ask 'select S.first_name, P.pay_time from staff = S, pay = P',
         'where S.staff_id = P.staff_id and P.pay_time >= 3', 'first_name pay_time'
call ask 'select pay_time from pay order by pay_time limit 2 offset 1', 'pay_time'
/* A deleted row's _rowid is not given again (the server gives a new row
   the place of a deleted one): a _rowid a script kept never names another
   row. */
call ask "delete from users where uname = 'fred'"
call ask "insert into users values ('new', 4)"
call ask 'select _rowid, uname from users', '_rowid uname'
call ask 'select uname from users where _rowid > 1', 'uname'
exit 0

describe:
  parse arg text
  drop column
  say text
  if SQLPREPARE('d', text) \= 0 | SQLDESCRIBE('d') < 0 then do
    say '   error |' || sqlca.sqlerrm || '|'
    return
  end
  do k = 1 to d.column.name.0
    say '  ' d.column.name.k d.column.type.k d.column.size.k
  end
  call SQLDISPOSE 'd'
  drop k d.
  return
