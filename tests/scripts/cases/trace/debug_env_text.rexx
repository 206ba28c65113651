/* DORVAK_DEBUG that is not a number adds nothing. */
say sqlvariable('DEBUG')
