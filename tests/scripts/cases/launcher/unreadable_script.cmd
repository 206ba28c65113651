no_such_script.rexx
an argument
