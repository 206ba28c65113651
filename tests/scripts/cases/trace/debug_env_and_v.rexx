/* DORVAK_DEBUG=1 and -v: both bits are on. */
say sqlvariable('DEBUG')
