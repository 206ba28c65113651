/* The placemarker scan reads PostgreSQL's quoting there: a backslash is a
   character of a standard string and escapes only in E'...'; dollar
   quotes hide a ?; brackets are arrays; ?? is one literal ? (jsonb's
   operators), with bind values or without. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call show "SQLCOMMAND('s', 'select array[?, ?] as a', 1, 2)", 'a'
call show "SQLCOMMAND('s', 'select ''a\'' as b, ? as v', 'x')", 'b v'
call show "SQLCOMMAND('s', 'select E''a\''?'' as b, ? as v', 'x')", 'b v'
call show "SQLCOMMAND('s', 'select $q$ it''s ? $q$ as b, ? as v', 'x')", 'b v'
call show "SQLCOMMAND('s', 'select ''{""a"":1}''::jsonb ?? ''a'' as has')", 'has'
call show "SQLCOMMAND('s', 'select ''{""a"":1}''::jsonb ?? ? as has, (array[1,2,3])[2:3] as sl', 'b')", 'has sl'
call show "SQLCOMMAND('s', 'select /* /* ? */ ? */ ? as v', 'nested')", 'v'
exit 0

show:
  parse arg call, columns
  call tryrows call
  if sqlca.sqlcode \= 0 | sqlca.intcode \= 0 then return
  line = '  '
  do w = 1 to words(columns)
    line = line word(columns, w) || '=' || value('s.' || word(columns, w) || '.1')
  end
  say line
  return
