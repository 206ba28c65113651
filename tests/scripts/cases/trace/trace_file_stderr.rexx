/* -f stderr is the default destination by name. */
say sqlvariable('ROWLIMIT')
