/* No script arguments: the interpreter is given none. */
say arg() '[' || arg(1) || ']' arg(1, 'E')
exit 3
