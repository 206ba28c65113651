/* What the front end must not let a statement do to its own state: take a
   sequence out of mSQL's UINT range (a step or value outside 0 to
   4294967295 is refused naming it; a sequence that would pass the end
   fails instead of wrapping). One row per statement. */
call SQLCONNECT 'c1', , , 'test'
rows.1 = "create table t (k int)"
rows.2 = "create sequence on t step 2147483647 value 4294967290"
rows.3 = "drop sequence from t"
rows.4 = "create sequence on t step -1"
rows.5 = "create sequence on t value 9223372036854775807"
rows.6 = "create sequence on t value 4294967296"
rows.7 = "create sequence on t step 1" || copies('0', 60)
rows.8 = "create sequence on t step 2 value 4294967293"
rows.9 = "select _seq from t"
rows.10 = "insert into t values (1)"
rows.11 = "select _seq as s from t"
rows.12 = "select _seq as s from t"
rows.13 = "select _seq as s from t"
rows.0 = 13
do i = 1 to rows.0
  rc = SQLCOMMAND('q', rows.i)
  line = rows.i '=>' rc
  if rc < 0 then line = line '|' || sqlca.sqlerrm || '|'
  else if symbol('q.s.1') = 'VAR' then line = line q.s.1
  say line
  drop q.
end
exit 0
