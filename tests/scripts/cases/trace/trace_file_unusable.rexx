/* A trace file that cannot be opened: one message, and the run goes on. */
say sqlvariable('ROWLIMIT')
