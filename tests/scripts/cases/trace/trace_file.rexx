/* -f: every kind of trace goes to the file, nothing to standard error. */
say sqlvariable('ROWLIMIT')
