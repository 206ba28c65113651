/* A connect with three arguments, not trapped: the interpreter reports
   the incorrect call on standard error and ends the script there; the run
   exits with the interpreter's error (-40, seen as 216). */
say 'before the call'
call SQLCONNECT 'c1', , 'test'
say 'not reached'
