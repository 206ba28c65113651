/* Unload in mixed case deregisters too; a later call no longer reaches the
   package. By default the interpreter then tries the name as a command. */
say sqldropfuncs('Unload') rxfuncquery('SQLVARIABLE') rxfuncquery('SQLLOADFUNCS')
x = sqlvariable('ROWLIMIT')
say 'result [' || x || '] rc' rc
