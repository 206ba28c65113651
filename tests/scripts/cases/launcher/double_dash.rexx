parse arg args
say '[' || args || ']'
say sqlvariable('ROWLIMIT')
