/* Never run: the script is read from standard input. */
say 'the file ran'
