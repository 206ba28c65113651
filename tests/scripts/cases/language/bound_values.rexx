/* Values bound to placemarkers meet the same checks and conversions as
   literals: into fields and in comparisons with them. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table b (d date, m money, c char(3), i int, ip ipv4)'
call bound "SQLCOMMAND('s', 'insert into b values (?, ?, ?, ?, ?)', '5-May-2005', '12.345', 'abcdef', '7', '10.0.0.2')"
call bound "SQLCOMMAND('s', 'insert into b values (?, ?, ?, ?, ?)', '2005-05-05', '1', 'x', '1', '1.1.1.1')"
call bound "SQLCOMMAND('s', 'insert into b values (?, ?, ?, ?, ?)', '5-May-2005', '1', 'x', 'seven', '1.1.1.1')"
call bound "SQLCOMMAND('s', 'insert into b values (?, ?, ?, ?, ?)', '5-May-2005', '1', 'x', '8', '1.1.1')"
call bound "SQLCOMMAND('q', 'select d, m, c, i, ip from b where d = ? and ip > ?', '5-May-2005', '9.0.0.0')"
say '  ' q.d.1 q.m.1 q.c.1 q.i.1 q.ip.1
call bound "SQLCOMMAND('q', 'select i from b where d < ? and i = ?', '1-Jan-2010', '7')"
say '  ' q.i.0 q.i.1
call bound "SQLCOMMAND('q', 'select i from b where d < ?', '2010-01-01')"
exit 0

bound:
  interpret 'res =' arg(1)
  say arg(1) '=>' res
  if res < 0 then say '   |' || sqlca.sqlerrm || '|'
  return
