/* SQLDROPFUNCS ends the package; only the mode UNLOAD (any case, exactly
   six characters) deregisters the functions. Each drop here follows a
   change of LONGLIMIT, which the fresh start puts back to 32768. */
call drop_after 'no argument'
call drop_after 'empty', ''
call drop_after 'UNLOADX', 'UNLOADX'
call drop_after 'UNLOA', 'UNLOA'
call drop_after ' UNLOAD', ' UNLOAD'
call two_arguments
say 'after two arguments: LONGLIMIT' sqlvariable('LONGLIMIT')
call drop_after 'unload', 'unload'
names = 'CONNECT DISCONNECT DEFAULT COMMIT ROLLBACK COMMAND PREPARE DISPOSE',
        'EXECUTE OPEN CLOSE FETCH GETDATA VARIABLE GETINFO DESCRIBE DROPFUNCS',
        'LOADFUNCS'
registered = 0
do i = 1 to words(names)
  if rxfuncquery('SQL' || word(names, i)) = 0 then registered = registered + 1
end
say 'still registered:' registered
exit

drop_after: procedure
  call sqlvariable 'LONGLIMIT', 1
  if arg(2, 'E') then r = sqldropfuncs(arg(2))
  else r = sqldropfuncs()
  say arg(1) || ': result' r 'registered' (rxfuncquery('SQLVARIABLE') = 0)
  if rxfuncquery('SQLVARIABLE') = 0 then say '  LONGLIMIT' sqlvariable('LONGLIMIT')
  return

/* Two arguments: an incorrect call that leaves the package as it was. */
two_arguments:
  call sqlvariable 'LONGLIMIT', 7
  signal on syntax name two_arguments.caught
  call sqldropfuncs 'unload', 'x'
  say 'not reached'
  return
two_arguments.caught:
  say 'two arguments: error' rc || ':' errortext(rc)
  return
