/* After UNLOAD, and with external commands not taken for functions, a call
   is an error of the interpreter that ends the script (-43, seen as 213). */
options noext_commands_as_funcs
say sqldropfuncs('UNLOAD')
call sqlvariable 'ROWLIMIT'
say 'not reached'
