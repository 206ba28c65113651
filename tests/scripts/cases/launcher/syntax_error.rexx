/* The interpreter refuses the script before running any of it; the run
   exits with its error (-64, seen as 192). */
say 'before'
say 3 +
