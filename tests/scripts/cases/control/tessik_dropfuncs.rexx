/* tessik: MINDROPFUNCS with -v, first without, then with UNLOAD. */
say minvariable('LONGLIMIT', 5)
say mindropfuncs()
say minvariable('LONGLIMIT') rxfuncquery('MINVARIABLE')
say mindropfuncs('UNLOAD') rxfuncquery('MINVARIABLE') rxfuncquery('MINLOADFUNCS')
