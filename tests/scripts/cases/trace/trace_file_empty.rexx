/* -f without a trace flag: the file is still made, and stays empty. */
say sqlvariable('ROWLIMIT')
