/* SQLLOADFUNCS: nothing to do but answer 0; it writes no call block, leaves
   SQLCA. alone, and its exit line names the function called before it.
   Any argument makes it an incorrect call. Started with -v. */
say sqlloadfuncs() symbol('SQLCA.INTCODE')
say sqlvariable('nosuch')
say sqlloadfuncs() sqlca.intcode
call with_argument
say sqlca.intcode
exit

with_argument:
  signal on syntax name with_argument.caught
  call sqlloadfuncs 'x'
  say 'not reached'
  return
with_argument.caught:
  say 'error' rc || ':' errortext(rc)
  return
