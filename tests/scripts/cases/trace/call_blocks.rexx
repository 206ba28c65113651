/* -v: a block per call, an exit line per result; one block for the package
   before the script and two after it. */
say sqlcommit()
say sqlvariable('ROWLIMIT')
say sqlvariable(, 'x')
say sqlvariable('NULLSTRINGIN', copies('abcdefghij', 10))
say sqlvariable('VERSION')
say sqlloadfuncs()
