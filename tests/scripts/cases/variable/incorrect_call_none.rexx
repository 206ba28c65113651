/* SQLVARIABLE without arguments is an incorrect call: the interpreter
   reports it and ends the script with its error (-40, seen as 216). */
say 'before'
say sqlvariable()
say 'not reached'
