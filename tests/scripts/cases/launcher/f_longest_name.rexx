say sqlvariable('ROWLIMIT')
