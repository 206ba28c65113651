/* Never run: with -i, the script name - stands for standard input, and the
   arguments after it (a dash among them) go to the script read from it. */
say 'the file ran'
