/* -D: the internal trace of start-up, registration, the calls and the end. */
say sqlvariable('rowlimit')
say sqlvariable('nosuch')
say sqlvariable('VERSION')
