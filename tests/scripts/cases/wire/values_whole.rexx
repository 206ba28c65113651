/* Values reach REXX whole: a NUL byte, 8-bit bytes, a newline and a colon
   inside a value; NULL as NULLSTRINGOUT and the empty string as itself. */
call replay 'made/binary-values'
call try "SQLCONNECT('c1', 'root', , 'wire', replay.host)"
call try "SQLVARIABLE('NULLSTRINGOUT', '<null>')"
call tryrows "SQLCOMMAND('q', 'select v from bin')"
do r = 1 to q.v.0
  say '   row' r 'length' length(q.v.r) 'hex' c2x(q.v.r)
end
call try "SQLDISCONNECT('c1')"
exit 0
