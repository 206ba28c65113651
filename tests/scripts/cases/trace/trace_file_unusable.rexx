/* A trace file that cannot be opened: one message, and the script does not
   run, so a run that asked for a trace never ends in a success without it. */
say sqlvariable('ROWLIMIT')
