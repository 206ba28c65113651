/* DORVAK_DEBUG is read like atoi: blanks, a sign, digits, then anything. */
say sqlvariable('DEBUG')
