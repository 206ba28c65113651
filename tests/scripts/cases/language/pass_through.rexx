/* Statements the front end leaves to SQLite (subqueries, UNION, WITH,
   INSERT ... SELECT, CREATE TABLE ... AS): a literal that meets a DATE or
   MONEY field means what it means in a plain statement (in a view and a
   trigger too), and is stored in the form the engine reads back; what
   cannot be translated is refused,
   naming the field and the part of the statement. Against rows dated
   2027, 2026 and 2025, "before 03-Dec-2026" is the last two everywhere. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table pb (id int, at date, note char(10), pay money)'
call SQLCOMMAND 'create table plain (id int, note char(10))'
call SQLCOMMAND 'create table arch (id int, at date, note char(10), pay money)'
call SQLCOMMAND 'create table other (id int, at char(12))'
call SQLCOMMAND "insert into pb values (1, '01-Jan-2027', 'a', 1.50)"
call SQLCOMMAND "insert into pb values (2, '01-Jan-2026', 'b', 20.00)"
call SQLCOMMAND "insert into pb values (3, '05-Mar-2025', 'it''s', 300.25)"
call SQLCOMMAND "insert into plain values (1, 'x')"
call ask "select id from pb where at < '03-Dec-2026'", 'id'
call ask "select id from pb where id in (select id from pb where at < '03-Dec-2026')", 'id'
call ask "select id from pb where at < '03-Dec-2026' union select id from pb where id = 1", 'id'
call ask "with x as (select id from pb where '03-Dec-2026' > at) select id from x", 'id'
call ask "select id from pb where id in (select id from pb where at between '01-Jan-2026' and '31-Dec-2026')", 'id'
call ask "select id from pb where id in (select id from pb where at not in ('01-Jan-2026', '05-Mar-2025'))", 'id'
call ask "select id from pb where id in (select id from pb where pay > 10 and pay <= 20)", 'id'
call ask "select id from pb where id in (select id from pb where note = 'it\'s' or pay = -1)", 'id'
call ask "insert into pb select 9, '02-Feb-2020', 'z', 5"
call ask "insert into arch select * from pb where at < '03-Dec-2026'"
call ask "select id, at, pay from arch where id in (select id from arch where at < '01-Jan-2026') order by id", 'id at pay'
call ask "delete from pb where id in (select id from pb where at < '01-Jan-2026')"
call ask "select id, at from pb where id in (select id from plain union select 2) order by id", 'id at'
call ask "create table pc as select * from pb where at < '03-Dec-2026'"
call ask "create view pv as select id from pb where at < '03-Dec-2026'"
call ask "select id from pv", 'id'
call ask "create table log (id int, at date)"
call ask "create trigger early after insert on pb when new.at < '01-Jan-2000' begin insert into log select new.id, new.at; end"
call ask "insert into pb values (4, '31-Dec-1999', 'old', 0)"
call ask "insert into pb values (5, '01-Jan-2000', 'new', 0)"
call ask "select id, at from log", 'id at'
call ask "insert into arch (id, at) select id, note from plain"
call ask "select id from pb where id in (select id from pb where at < '33-Dec-2026')"
call ask "select id from pb where id in (select id from pb where upper(at) = 'X')"
call ask "select id from pb where id in (select x.id from pb x where x.at > '31-Dec-2026')", 'id'
call ask "select id from pb where id in (select p.id from pb p, other o where p.id = o.id and at = '01-Jan-2026')"
call ask "select id from pb where id in (select p.id from pb p, plain q where p.id = q.id and p.note = q.note)", 'id'
call tryrows "SQLCOMMAND('q', 'select id from pb where id in (select id from pb where at < ?)', '01-Jan-2026')"
exit 0
