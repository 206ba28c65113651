/* STREAMING 1 on the embedded engine: SQLCA.ROWCOUNT is 0 after the open
   and counts the rows read so far, a batch at a time, after each fetch;
   the end reads as without the setting, and so does a result of less than
   a batch. Other statements run beside a streamed read (a
   query, and a write that the read may see); SQLCOMMAND and a cursor
   opened with STREAMING 0 keep their whole result and its count. */
call try "SQLCONNECT('c', , , 'test')"
call tryrows "SQLCOMMAND('q', 'create table t (id int, name char(20))')"
call tryrows "SQLCOMMAND('q', 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1" ||,
  " FROM c WHERE x < 3000) INSERT INTO t SELECT x, ''n'' || x FROM c')"
call stream_walk 's', 'select id, name from t order by id', 'id'

say '-- a result of less than a batch'
call tryrows "SQLPREPARE('few', 'select id from t where id <= 3')"
call tryrows "SQLOPEN('few')"
do 4
  call tryrows "SQLFETCH('few')"
end

say '-- beside a streamed read'
call tryrows "SQLOPEN('s')"
call stream_one
call tryrows "SQLCOMMAND('q', 'select count(*) as n from t')"
say '   Q.N.1' q.n.1
call tryrows "SQLCOMMAND('q', 'insert into t values (3001, ''late'')')"
call stream_many 0
call stream_one

say '-- SQLCOMMAND and STREAMING 0 keep the whole result'
call tryrows "SQLCOMMAND('q', 'select id from t where id > 2998')"
say '   Q.ID.0' q.id.0
call try "SQLVARIABLE('STREAMING', 0)"
call tryrows "SQLOPEN('s')"
call stream_one
call tryrows "SQLCLOSE('s')"
call try "SQLDISCONNECT('c')"
exit 0
