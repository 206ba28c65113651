/* tessik: MINVARIABLE and the stem MINCA.; SQL names do not exist there. */
say minvariable('VERSION')
say minvariable('LONGLIMIT', 'x') minca.intcode minca.interrm
say symbol('SQLCA.INTCODE') rxfuncquery('SQLVARIABLE') rxfuncquery('MINVARIABLE')
say minvariable('LONGLIMIT', 12) minvariable('LONGLIMIT') minca.intcode
say minvariable('dbmsname') minca.interrm
