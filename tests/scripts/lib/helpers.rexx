/* Routines shared by the script cases. run_case.py appends this file to a
   case script that names one of its routines, after the script's own last
   line, so the lines of the script keep their numbers. A label the script
   defines itself comes first and wins over one of the same name here.

   The routines run in the caller's variable scope (no PROCEDURE): an
   expression they interpret sees the caller's variables, and what the
   package sets (result stems, SQLCA. or MINCA.) lands there, as it would
   without the helper. try, tryrows and refused leave the text interpreted
   in EXPR and its value, where it has one, in RES (refused's trap sets RC
   and SIGL as well); make_items and make_ids count in HELPER.I.

   Where a routine shows the package's status it reads SQLCA., or MINCA.
   when only that one is set (a script run by tessik). */

/* try EXPR: evaluates the expression EXPR (a call of a package function,
   say) and prints
     EXPR => "RESULT"
   followed by the error lines of show_codes. */
try:
  parse arg expr
  interpret 'res =' expr
  say expr '=> "' || res || '"'
  call show_codes
  return

/* tryrows EXPR: as try, with the row count on the first line:
     EXPR => "RESULT" rowcount ROWCOUNT */
tryrows:
  parse arg expr
  interpret 'res =' expr
  say expr '=> "' || res || '" rowcount' ca_value('ROWCOUNT')
  call show_codes
  return

/* show_codes: the status of the last call, one line per kind of error and
   nothing when there was none:
        intcode INTCODE |INTERRM|                      when INTCODE is not 0
        sqlcode SQLCODE sqlstate SQLSTATE sqlerrm |SQLERRM| sqltext |SQLTEXT|
                                                       when SQLCODE is not 0 */
show_codes:
  if ca_value('INTCODE') \= 0 then
    say '   intcode' ca_value('INTCODE') '|' || ca_value('INTERRM') || '|'
  if ca_value('SQLCODE') \= 0 then
    say '   sqlcode' ca_value('SQLCODE') 'sqlstate' ca_value('SQLSTATE'),
        'sqlerrm |' || ca_value('SQLERRM') || '| sqltext |' || ca_value('SQLTEXT') || '|'
  return

/* refused EXPR: evaluates EXPR expecting the interpreter to refuse it with
   a syntax condition (such as error 40, an incorrect call to a routine with
   a wrong number of arguments), and prints
     EXPR => Error RC: ERRORTEXT
   or, when the call goes through after all,
     EXPR => accepted, result "RESULT" */
refused:
  parse arg expr
  signal on syntax name refused.caught
  interpret 'res =' expr
  say expr '=> accepted, result "' || res || '"'
  return
refused.caught:
  say expr '=> Error' rc || ':' errortext(rc)
  return

/* showca [PREFIX]: prints all seven variables of SQLCA. (MINCA.) on two
   lines, each after PREFIX:
     SQLCODE=N SQLERRM=[TEXT] SQLTEXT=[TEXT] SQLSTATE=[STATE]
     INTCODE=N INTERRM=[TEXT] ROWCOUNT=N */
showca: procedure expose sqlca. minca.
  say arg(1) || 'SQLCODE=' || ca_value('SQLCODE') 'SQLERRM=[' || ca_value('SQLERRM') || ']',
      'SQLTEXT=[' || ca_value('SQLTEXT') || ']' 'SQLSTATE=[' || ca_value('SQLSTATE') || ']'
  say arg(1) || 'INTCODE=' || ca_value('INTCODE') 'INTERRM=[' || ca_value('INTERRM') || ']',
      'ROWCOUNT=' || ca_value('ROWCOUNT')
  return

/* ca_value(NAME): the value of SQLCA.NAME, or of MINCA.NAME when only
   MINCA. is set; prints nothing. */
ca_value: procedure expose sqlca. minca.
  if symbol('SQLCA.INTCODE') \== 'VAR' & symbol('MINCA.INTCODE') == 'VAR' then
    return value('MINCA.' || arg(1))
  return value('SQLCA.' || arg(1))

/* make_items NAMES: on the current connection (dorvak's SQLCOMMAND) creates
   the table ITEMS (id int not null, name char(20)) and inserts one row
   (N, 'WORD') for the N-th word of NAMES; prints nothing. */
make_items:
  call SQLCOMMAND 'create table items (id int not null, name char(20))'
  do helper.i = 1 to words(arg(1))
    call SQLCOMMAND "insert into items values (" || helper.i || ", '" || word(arg(1), helper.i) || "')"
  end
  return

/* make_ids COUNT: on the current connection creates the table
   ITEMS (id int not null) with the rows 1 to COUNT; prints nothing. */
make_ids:
  call SQLCOMMAND 'create table items (id int not null)'
  do helper.i = 1 to arg(1)
    call SQLCOMMAND 'insert into items values (' || helper.i || ')'
  end
  return

/* replay ARGS: starts the stand-in mSQL server of tests/wire (the command in
   the environment variable DORVAK_REPLAY) in the background on the socket
   msqld.sock of the work directory (or the file REPLAY.SOCKET names, for a
   second server), to play the transcripts (and misbehave as the options)
   in ARGS say, one per connection; leaves the socket's path in REPLAY.HOST
   for SQLCONNECT's host argument. */
replay:
  parse arg replay.args
  replay.host = directory() || '/msqld.sock'
  if symbol('replay.socket') = 'VAR' then
    replay.host = directory() || '/' || replay.socket
  replay.command = value('DORVAK_REPLAY', , 'ENVIRONMENT') '--daemon --idle 10 --unix',
    replay.host replay.args
  address system replay.command
  return

/* engine_connect NAME, TRANSCRIPT: for a case of the engines suite,
   connects NAME to the engine run_case.py runs it on (DORVAK_ENGINE): the
   embedded database test, the case's PostgreSQL database, or the stand-in
   mSQL server playing TRANSCRIPT (a file of tests/wire, the database wire).
   Leaves the engine's name in ENGINE and SQLCONNECT's result in RES. */
engine_connect:
  parse arg ec.name, ec.transcript
  engine = value('DORVAK_ENGINE', , 'ENVIRONMENT')
  select
    when engine = 'postgres' then
      res = SQLCONNECT(ec.name, , , value('DORVAK_PG_DB', , 'ENVIRONMENT'),,
        value('DORVAK_PG_HOST', , 'ENVIRONMENT'))
    when engine = 'replay' then do
      call replay ec.transcript
      res = SQLCONNECT(ec.name, 'root', , 'wire', replay.host)
    end
    otherwise
      res = SQLCONNECT(ec.name, , , 'test')
  end
  return

/* ask TEXT, COLUMNS: runs TEXT with SQLCOMMAND into the stem Q. and prints
   TEXT, then its error text, its row count (no COLUMNS), or the values of
   the words of COLUMNS row by row. Sets TEXT, COLUMNS, ROWS, ROW, LINE and
   COLUMN. */
ask:
  parse arg text, columns
  say text
  if SQLCOMMAND('q', text) \= 0 then do
    say '   error |' || sqlca.sqlerrm || '|'
    return
  end
  if columns = '' then do
    say '   rowcount' sqlca.rowcount
    return
  end
  rows = value('q.' || word(columns, 1) || '.0')
  say '   rows' rows
  do row = 1 to rows
    line = '  '
    do column = 1 to words(columns)
      line = line value('q.' || word(columns, column) || '.' || row)
    end
    say line
  end
  return

/* stream_walk NAME, QUERY, COLUMN: with STREAMING 1, prepares NAME for
   QUERY (at least 2,000 rows) and walks a streamed cursor over it with
   tryrows, showing SQLCA.ROWCOUNT at each step: the open, two one-row
   fetches and a fetch of 1,500 rows (across the batches the engine reads),
   the rest fetched at once, a fetch past the end, a close and an open
   again, a close after one row and an execute that opens it afresh. After
   each fetch it prints the values of COLUMN that it set (the first and the
   last of a stem). Sets STREAM.NAME, STREAM.QUERY, STREAM.COLUMN and
   STREAM.STEM. */
stream_walk:
  parse upper arg stream.name, stream.query, stream.column
  parse arg , stream.query
  stream.stem = stream.name || '.' || stream.column
  call try "SQLVARIABLE('STREAMING', 1)"
  call tryrows "SQLPREPARE(stream.name, stream.query)"
  call tryrows "SQLOPEN(stream.name)"
  call stream_one
  call stream_one
  call stream_many 1500
  call stream_many 0
  call stream_one
  call tryrows "SQLCLOSE(stream.name)"
  call tryrows "SQLOPEN(stream.name)"
  call stream_one
  call tryrows "SQLCLOSE(stream.name)"
  call tryrows "SQLEXECUTE(stream.name)"
  call stream_one
  call tryrows "SQLCLOSE(stream.name)"
  return
stream_one:
  call tryrows "SQLFETCH(stream.name)"
  if res > 0 then say '   ' stream.stem value(stream.stem)
  return
stream_many:
  call tryrows "SQLFETCH(stream.name," arg(1) ")"
  stream.rows = value(stream.stem || '.0')
  if stream.rows > 0 then
    say '   ' stream.stem || '.0' stream.rows 'first' value(stream.stem || '.1'),
        'last' value(stream.stem || '.' || stream.rows)
  else
    say '   ' stream.stem || '.0' stream.rows
  return
