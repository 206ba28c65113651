/* PostgreSQL's messages in SQLCA.SQLERRM: the primary message, where in
   the statement as mSQL says it ("near '...'"), then the detail and the
   hint, joined as sentences. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call SQLCOMMAND 'create table t (id int primary key, name text not null)'
call SQLCOMMAND "insert into t values (1, 'one')"
call fails 'select nosuch from t'
call fails 'selec * from t'
call fails "insert into t values (1, 'again')"
call fails 'select nosuchfn(id) from t'
call fails "select * from t where name = ? and id = ?", 'Grüße', 'x'
exit 0

fails:
  if arg() = 1 then rc = SQLCOMMAND('q', arg(1))
  else rc = SQLCOMMAND('q', arg(1), arg(2), arg(3))
  say rc sqlca.sqlstate '|' || sqlca.sqlerrm || '|'
  return
