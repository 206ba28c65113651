SCRIPT
one
two words
