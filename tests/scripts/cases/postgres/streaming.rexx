/* STREAMING 1 on PostgreSQL: the rows stay with the server until fetched,
   SQLCA.ROWCOUNT counts them as they come, and until the read ends (or the
   cursor is closed, which cancels the query) the connection refuses other
   statements with 55006 rather than mixing two answers. A server that
   ends the connection in the middle of a streamed read fails the fetch
   that meets it; the rows fetched before stay. */
db = value('DORVAK_PG_DB', , 'ENVIRONMENT')
host = value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call try "SQLCONNECT('victim', , , db, host)"
call tryrows "SQLCOMMAND('q', 'create table t (id int, name text)')"
call tryrows "SQLCOMMAND('q', 'insert into t select g, ''n'' || g from generate_series(1, 3000) g')"
call stream_walk 's', 'select id, name from t order by id', 'id'

say '-- beside a streamed read'
call tryrows "SQLOPEN('s')"
call stream_one
call tryrows "SQLCOMMAND('q', 'select 1 as one')"
call tryrows "SQLPREPARE('other', 'select 2 as two')"
call tryrows "SQLCOMMIT()"
call stream_many 0
call tryrows "SQLCOMMAND('q', 'select 1 as one')"
say '   Q.ONE.1' q.one.1

say '-- closed early: the query is cancelled'
call tryrows "SQLPREPARE('big', 'select a.id as g from t a, t b, t c')"
call tryrows "SQLOPEN('big')"
call tryrows "SQLFETCH('big')"
call tryrows "SQLCLOSE('big')"
call tryrows "SQLCOMMAND('q', 'select 3 as three')"
say '   Q.THREE.1' q.three.1

say '-- the server ends the connection mid-stream'
call SQLCOMMAND 'p', 'select pg_backend_pid() as pid'
call tryrows "SQLOPEN('big')"
call tryrows "SQLFETCH('big')"
call SQLCONNECT 'admin', , , db, host
call SQLCOMMAND 'k', 'select pg_terminate_backend(' || p.pid.1 || ', 5000) as done'
say '   terminated' k.done.1
call SQLDEFAULT 'victim'
fetched = 1
do until r <= 0
  r = SQLFETCH('big')
  if r > 0 then fetched = fetched + 1
end
say '   fetch result' r 'rows fetched before' (fetched > 1) (fetched < 3000 * 3000 * 3000),
    'lost' (pos('connection to the PostgreSQL server was lost', sqlca.sqlerrm) > 0)
say '   the rows before stay' symbol('BIG.G')
lost = sqlca.sqlerrm
say '   again' SQLFETCH('big') (sqlca.sqlerrm == lost)
call tryrows "SQLCOMMAND('q', 'select 1')"
call try "SQLDISCONNECT('victim')"
call try "SQLDISCONNECT('admin')"
exit 0
