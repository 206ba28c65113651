/* A trace file that cannot be opened, with call tracing on: the same
   message and exit code, and the script does not run. */
say sqlvariable('ROWLIMIT')
say sqlvariable('NOSUCH')
call sqldropfuncs
say sqlvariable('ROWLIMIT')
