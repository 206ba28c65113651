/* The interpreter refuses the script before running any of it. */
say 'before'
say 3 +
