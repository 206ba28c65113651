/* Statements that differ only in their literals each run with their own
   values, whatever ran before with others: compared with fields of every
   kind, refused where the value does not fit, and after the table changed. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table v (id int, d date, c char(6), ip ipv4, r real, u uint, plain2 int)'
call SQLCOMMAND "insert into v values (1, '5-May-2005', 'x', '10.0.0.1', 1.5, 7, 1)"
call SQLCOMMAND "insert into v values (2, '6-May-2005', 'it''s', '10.0.0.2', 2.25, 8, 2)"
call SQLCOMMAND "insert into v values (-3, '7-May-2005', 'a\b', '10.0.0.3', -1, 4000000000, 3)"
texts = "select id from v where id = 1",
  || "|select id from v where id = 2",
  || "|select id from v where id = -3",
  || "|select id from v where id = 3",
  || "|select id from v where id = '2'",
  || "|select id from v where id = 'two'",
  || "|select id from v where id = 99999999999999999999",
  || "|select id from v where id = 2.5",
  || "|select id from v where id = 1",
  || "|select id from v where d = '6-May-2005'",
  || "|select id from v where d = '2005-05-07'",
  || "|select id from v where d = '31-Feb-2005'",
  || "|select id from v where d = 5",
  || "|select id from v where d = '5-May-2005'",
  || "|select id from v where c = 'x'",
  || "|select id from v where c = 'it''s'",
  || "|select id from v where c = 'a\\b'",
  || "|select id from v where c = 5",
  || "|select id from v where c = 'x'",
  || "|select id from v where ip > '10.0.0.1'",
  || "|select id from v where ip > '10.0.0.2'",
  || "|select id from v where ip > '10.0.0'",
  || "|select id from v where u = 4000000000",
  || "|select id from v where u = 8",
  || "|select id from v where u = -8",
  || "|select id from v where id in (1, 2)",
  || "|select id from v where id in (2, -3)",
  || "|select id from v where id in (2, 'x')",
  || "|select id from v where id between -5 and 1",
  || "|select id from v where id between 2 and 9",
  || "|select id from v where r = 1.5",
  || "|select id from v where r = 2.25",
  || "|select id from v where r < 2",
  || "|select id from v where r < 3",
  || "|select id from v where 2 = id",
  || "|select id from v where 1 = id",
  || "|select id, 'lit' from v where id = 1 and c = 'x'",
  || "|select id, 'lit' from v where id = 2 and c = 'x'",
  || "|select id, 'lit' from v where id = 2 and c = 'it''s'",
  || "|select id, 'other' from v where id = 2 and c = 'it''s'",
  || "|select id from v where c like 'x%' and id = 1",
  || "|select id from v where c like 'i%' and id = 2",
  || "|select id from v where c like 'i%' and id = 1",
  || "|select id from v where plain2 = 1 limit 1",
  || "|select id from v where plain2 > 0 limit 2",
  || "|select id from v where plain2 > 0 limit 3"
do while texts <> ''
  parse var texts text '|' texts
  call run text
end
call run "update v set c = 'y' where id = 1"
call run "update v set c = 'y' where id = 2"
call run "update v set c = 'y' where id = 7"
call run "update v set c = 'z' where id = 'x'"
call run "update v set c = 'toolongtext' where id = 2"
call run "select c from v where id = 2"
call run "update v set c = 'short' where id = 2"
call run "select c from v where id = 2"
call run "update v set c = 5 where id = 2"
call run "update v set u = -1 where id = 2"
call run "update v set u = 5000000000 where id = 2"
call run "update v set u = 4000000001 where id = 2"
call run "select u from v where id = 2"
call run "update v set d = '8-May-2005', plain2 = 9 where id = 2"
call run "update v set d = '9-May-2005', plain2 = 10 where id = 2"
call run "update v set d = '2005-05-10', plain2 = 11 where id = 2"
call run "update v set r = 3.5 where id = 2"
call run "update v set r = 4.75 where id = 2"
call run "select id, d, plain2, r from v where d = '9-May-2005'"
call run "select c from v where id = 2"
call run "delete from v where id = 2"
call run "delete from v where id = 1"
call run "select id from v where id = 1"
call run "select id from v where id = -3"
call SQLCOMMAND 'create index vid on v (id)'
call run "select id from v where id = -3"
call run "select id from v where id = 1"
call SQLCOMMAND "insert into v values (1, '5-May-2005', 'x', '10.0.0.1', 1.5, 7, 1)"
call run "select id from v where id = 1"
do value = 0 to 2
  rc = SQLCOMMAND('q', "select id from v where id > ? and id < 5 and c <> 'q'", value)
  say 'placemarker' value 'and literals =>' rc 'rows' q.id.0
  rc = SQLCOMMAND('q', "select id from v where id > ? and id < 2 and c <> 'q'", value)
  say 'placemarker' value 'and other literals =>' rc 'rows' q.id.0
end
rc = SQLCOMMAND('q', "select id from v where id > ? and id < 5 and c <> 'q'")
say 'placemarker without its value =>' rc '|' || sqlca.sqlerrm || '|'
call SQLCOMMAND 'drop table v'
call SQLCOMMAND 'create table v (id char(4))'
call SQLCOMMAND "insert into v values ('1')"
call run "select id from v where id = 1"
call run "select id from v where id = '1'"
exit 0

run:
  parse arg text
  rc = SQLCOMMAND('q', text)
  line = text '=>' rc 'rowcount' sqlca.rowcount
  if rc < 0 then line = line '|' || sqlca.sqlerrm || '|'
  else if symbol('q.id.0') == 'VAR' then do
    line = line 'ids'
    do i = 1 to q.id.0; line = line q.id.i; end
    if symbol('q.d.1') == 'VAR' then line = line 'd' q.d.1 'plain2' q.plain2.1 'r' q.r.1
    if symbol('q.other.1') == 'VAR' then line = line 'other' q.other.1
  end
  else if symbol('q.c.0') == 'VAR' then do
    line = line 'c'
    do i = 1 to q.c.0; line = line '[' || q.c.i || ']'; end
  end
  else if symbol('q.u.0') == 'VAR' then do
    line = line 'u'
    do i = 1 to q.u.0; line = line q.u.i; end
  end
  say line
  drop q.
  return
