/* The launcher joins its arguments behind the script name with single blanks. */
say arg() '[' || arg(1) || ']' length(arg(1))
parse arg first second third
say 'first=' || first 'second=' || second 'third=' || third
