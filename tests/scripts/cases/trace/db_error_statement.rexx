/* -D: the trace line of a database error shows the address of the statement
   concerned, the one its other trace lines show (here when it is released),
   so that the error can be tied to its statement. */
call SQLCONNECT 'c', , , 'test'
say SQLPREPARE('s1', 'select * from no_such_table')
say SQLDISPOSE('s1')
say SQLCOMMAND('insert into no_such_table values (1)')
call SQLDISCONNECT
errors = ''
released = ''
do while lines('trace.log') > 0
  line = linein('trace.log')
  parse var line '>>>> Call ' routine '(' args ')'
  select
    when routine == 'SetDBError' then errors = errors word(translate(args, ' ', ','), 3)
    when routine == 'ReleaseStatement' then released = released args
    otherwise nop
  end
end
say 'database errors:' words(errors)
do i = 1 to words(errors)
  say 'error' i 'names a released statement:' (wordpos(word(errors, i), released) > 0)
end
