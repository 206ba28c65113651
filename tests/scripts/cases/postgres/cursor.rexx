/* A big result through a cursor and through SQLCOMMAND: every row once, in
   order, with ROWLIMIT cutting only SQLCOMMAND's stems. */
call SQLCONNECT 'c1', , , value('DORVAK_PG_DB', , 'ENVIRONMENT'), value('DORVAK_PG_HOST', , 'ENVIRONMENT')
call try "SQLPREPARE('s', 'select g as n, md5(g::text) as h from generate_series(1, 30000) g order by g')"
call try "SQLOPEN('s')"
count = 0
sum = 0
ordered = 1
do while SQLFETCH('s') > 0
  count = count + 1
  sum = sum + s.n
  if s.n \= count then ordered = 0
  last = s.h
end
say '   fetched' count 'rows, sum' sum', in order' ordered', last' last
call try "SQLFETCH('s')"
call try "SQLCLOSE('s')"
call tryrows "SQLCOMMAND('q', 'select g as n from generate_series(1, 30000) g')"
say '   q.n.0' q.n.0 'q.n.30000' q.n.30000
call SQLVARIABLE 'ROWLIMIT', 5
call tryrows "SQLCOMMAND('q', 'select g as n from generate_series(1, 30000) g')"
say '   q.n.0' q.n.0 'q.n.5' q.n.5
exit 0
