/* reconnect.rexx ADDRESS DATABASE [ROWS]: inserts ROWS rows (default 1000)
   into the table "events", one transaction each, and goes on through a
   failover. When the connection breaks (SQLSTATE class 08, or 57P01 when
   the server ended the session), the script disconnects and connects again
   with the same address: with several hosts and
   target_session_attrs=read-write in it, libpq finds whichever is the
   primary now. A row whose commit returned 0 is saved; a row whose commit
   was cut off may or may not be, so it is tried again, and a duplicate key
   then tells that it was. Prints "committed N" for each row acknowledged. */
parse arg address database rows .
if rows = '' then rows = 1000
call connect
if SQLCOMMAND('create table if not exists events (id int primary key)') \= 0 then
  call fail 'cannot make the table'
losses = 0   /* connections lost since the last commit */
do id = 1 to rows
  state = insert(id)
  select
    when state = 0 then do
      say 'committed' id
      losses = 0
    end
    when state = '23505' then do   /* in already: its commit was cut off */
      say 'already in' id
      call SQLROLLBACK
    end
    when left(state, 2) = '08' | state = '57P01' | state = '25006' then do
      say 'connection lost at row' id '(' || state || '):' sqlca.sqlerrm
      losses = losses + 1
      if losses > 3 then call fail 'giving up after' losses 'lost connections in a row'
      call SQLDISCONNECT 'db'
      call connect
      id = id - 1   /* the same row again */
    end
    otherwise call fail 'row' id 'failed'
  end
end
call SQLDISCONNECT 'db'
exit 0

/* One row in a transaction of its own: 0, or the SQLSTATE of the failure. */
insert: procedure expose sqlca.
  if SQLCOMMAND('begin') \= 0 then return sqlca.sqlstate
  if SQLCOMMAND('r', 'insert into events (id) values (?)', arg(1)) \= 0 then return sqlca.sqlstate
  if SQLCOMMIT() \= 0 then return sqlca.sqlstate
  return 0

/* Connects as 'db', trying again for up to a minute while no host takes
   writes (a standby not yet promoted). */
connect:
  call time 'R'
  do until time('E') > 60
    if SQLCONNECT('db', , , database, address) = 0 then do
      say 'connected'
      return
    end
    address system 'sleep 0.2'
  end
  call fail 'cannot connect'

fail:
  say 'reconnect.rexx:' arg(1) '(' || sqlca.sqlstate || ':' sqlca.sqlerrm || ')'
  exit 1
