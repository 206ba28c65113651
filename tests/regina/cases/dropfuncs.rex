/* Line 1 is the loading prologue in a plain regina; @P@ is the prefix, @PN@ the package. */
say 'longlimit' @P@Variable('LONGLIMIT', 100) @P@Variable('LONGLIMIT')
say 'connect' @P@Connect(, , , 'testdb') @P@Default()
say 'drop' @P@DropFuncs() @P@DropFuncs('unloadx') @P@DropFuncs('')
say 'afresh' @P@Variable('LONGLIMIT') @P@Commit() @P@ca.intcode
say 'connect again' @P@Connect(, , , 'testdb') @P@Command('create table u (a int)')
names = 'CONNECT DISCONNECT DEFAULT COMMIT ROLLBACK COMMAND PREPARE DISPOSE EXECUTE',
  'OPEN CLOSE FETCH GETDATA VARIABLE GETINFO DESCRIBE DROPFUNCS LOADFUNCS'
registered = ''
do i = 1 to words(names)
  registered = registered RxFuncQuery('@P@' || word(names, i))
end
say 'registered' registered
say 'unload' @P@DropFuncs('Unload')
registered = ''
do i = 1 to words(names)
  registered = registered RxFuncQuery('@P@' || word(names, i))
end
say 'registered' registered
exit 0
