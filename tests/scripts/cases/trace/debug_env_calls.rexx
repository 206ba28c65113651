/* DORVAK_DEBUG=2 without options traces calls, also after a fresh start. */
say sqlvariable('DEBUG')
call sqldropfuncs
say sqlvariable('DEBUG')
