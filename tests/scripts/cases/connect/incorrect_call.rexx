/* A connect with three arguments, not trapped: the interpreter reports
   the incorrect call on standard error and ends the script there. */
say 'before the call'
call SQLCONNECT 'c1', , 'test'
say 'not reached'
