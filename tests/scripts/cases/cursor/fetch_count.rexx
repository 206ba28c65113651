/* The number of rows of SQLFETCH must be decimal digits only; anything
   else is refused and leaves the reading position where it was. */
call SQLCONNECT 'c1', , , 'test'
call make_ids 3
call SQLPREPARE 's1', 'select id from items order by id'
call SQLOPEN 's1'
bad = "' 2'|'2 '|'-1'|'+1'|'1.5'|'1e1'|'x'|'0x10'"
do while bad \= ''
  parse var bad count '|' bad
  call try "SQLFETCH('s1'," count")"
end
/* a count above 2147483647 is refused naming it, not wrapped to another
   number, and fetches nothing */
call try "SQLFETCH('s1', '4294967297')"
say '   S1.ID.1' s1.id.1 'S1.ID.0' s1.id.0
call try "SQLFETCH('s1', '4294967296')"
say '   S1.ID.1' s1.id.1 'S1.ID.2' s1.id.2 'S1.ID.0' s1.id.0
call try "SQLFETCH('s1', '1')"
say '   S1.ID.0' s1.id.0
exit 0
