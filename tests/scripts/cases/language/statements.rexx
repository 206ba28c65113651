/* The rest of the language: comments, escapes, NULL comparisons, limits,
   sequences with their defaults, case-sensitive names, system variables,
   and what SQLite adds where mSQL has no meaning of its own. */
call SQLCONNECT 'c1', , , 'test'
call SQLVARIABLE 'NULLSTRINGOUT', '<null>'
call ask 'create table p (id int not null, name char(10), tag char(5))  # a comment'
call ask "insert into p values (1, 'Ann', 'x'), (2, 'ann', NULL), (3, 'Bo\tb', 'y')"
call ask "insert into p values (4, 'Zoe\\', '')"
call ask "select id from p where tag = NULL", 'id'
call ask "select id from p where tag <> NULL order by id", 'id'
call ask "select id from p where tag is null", 'id'
call ask "select id from p where name like 'a%'", 'id'
call ask "select id from p where name not clike 'a%' order by id", 'id'
call ask "select id from p where name not like 'a%' order by id", 'id'
call ask "select id from p where name not rlike '^[Aa]' order by id", 'id'
call ask "select id from p where name not slike 'an' order by id", 'id'
call ask "select id from p where name like '_nn'", 'id'
call ask "select id from p where name rlike 'n+$' order by id", 'id'
call ask "select id from p where name rlike '('", 'id'
call ask "select id from p where name slike 'an'", 'id'
call ask "select id from p where name like 'Zoe\\\\'", 'id'
call ask 'select id from p order by id offset 2', 'id'
call ask 'select id from p order by id limit 1 offset 3', 'id'
call ask "select id from p -- SQLite's comment" || '0a'x || "where id in (1, 3) and id != 3", 'id'
call ask "select count(*) as n from p", 'n'
call ask "select a.id, b.id 'other' from p a, p b where a.id = b.id + 1 order by a.id", 'id other'
call ask 'select ID from p', 'id'
call ask 'select id from P', 'id'
call ask 'create table p (x int)'
call ask 'create table d (a int, a char(2))'
call ask 'create table k (a int primary key)'
call ask 'create sequence on p'
call ask 'select _seq from p', '_seq'
call ask 'select _seq from p', '_seq'
call ask 'drop sequence from p'
call ask 'drop sequence from p'
call ask 'create sequence on nosuch'
call ask 'drop index nosuch from p'
call ask 'create index p_name on p (nosuch)'
call ask 'create avl index p_name on p (name)'
call ask 'drop index p_name from p'
call ask 'select _sysdate, _systime from p where id = 1', '_sysdate _systime'
call ask 'select _timestamp from p where id = 1', '_timestamp'
call ask "update p set name = 'Al' where id = 1"
call ask "update p set nosuch = 1"
call ask "update p set id = 'one'"
call ask "delete from p where name = 'Al'"
/* Row numbers go on after the last row is deleted, as in mSQL. */
call ask "delete from p where id = 4"
call ask "insert into p values (5, 'Eve', 'z')"
call ask 'select _rowid, id from p order by id', '_rowid id'
call ask 'delete from p'
call ask "insert into p values (6, 'Flo', 'z'), (7, 'Gus', 'z')"
call ask 'select _rowid, id from p order by id', '_rowid id'
/* Index names are the table's own; a join's fields are named with their
   table where two tables have them. */
call ask 'create table q (id int, name char(5))'
call ask 'create index p_name on p (name)'
call ask 'create index p_name on q (name)'
call ask 'create index p_name on p (tag)'
call ask 'select name from p, q', 'name'
call ask 'select tag from p, q', 'tag'
call ask 'drop index p_name from q'
call ask 'drop index p_name from q'
call ask 'drop index p_name from p'
call ask 'drop table nosuch'
exit 0
