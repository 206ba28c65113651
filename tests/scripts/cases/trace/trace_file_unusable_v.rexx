/* A trace file that cannot be opened, with call tracing on: where the trace
   goes is the package's affair, but the run must go on unharmed. */
say sqlvariable('ROWLIMIT')
say sqlvariable('NOSUCH')
call sqldropfuncs
say sqlvariable('ROWLIMIT')
