/* DEBUG reads and replaces the run flags; at exactly 10 internal error
   messages carry the source position. Started with -v. */
say sqlvariable('DEBUG')
say sqlvariable('DEBUG', 'x')
say sqlvariable('DEBUG', '-1')
say sqlvariable('DEBUG', 10)
say sqlvariable('DEBUG')
say sqlvariable('nosuch')
say sqlca.interrm
say sqlvariable('DEBUG', 11)
say sqlvariable('nosuch')
say sqlca.interrm
say sqlvariable('DEBUG', 8)
say sqlvariable('nosuch')
say sqlca.interrm
say sqlvariable('DEBUG', '')
say sqlvariable('DEBUG')
