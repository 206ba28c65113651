/* Each type's checks on the way in and its text form on the way out, at
   the edges that matter; dates, times and addresses sort by value. */
call SQLCONNECT 'c1', , , 'test'
call SQLVARIABLE 'NULLSTRINGOUT', '<null>'
call check 'int', '2147483647', '-2147483647', '-2147483648', '2147483648', "'12'", '1.5'
call check 'uint', '4294967295', '0', '-1', '4294967296'
call check 'int8', '127', '-127', '-128', '128'
call check 'int16', '32767', '-32767', '-32768'
call check 'uint8', '255', '256'
call check 'uint16', '65535', '65536'
call check 'int64', '9223372036854775807', '-9223372036854775807', '9223372036854775808'
call check 'uint64', '18446744073709551615', '0', '18446744073709551616', '-1'
call check 'real', '3.25', '1.0', '2.50', '2', '0.1234567', '-1.5e3', "'x'"
call check 'money', '12.345', '-3.25', '0', '0.5', '-0.07', '10', '21474836.47', '21474836.48', "'1.00'"
call check 'char(3)', "'abc'", "'abcdef'", "''", '7'
call check 'text(5)', "'longer than five'", "'O\'Brien'", "'back\\slash'", "'it''s'"
call check 'date', "'1-Jan-1997'", "'31-Dec-1999'", "'29-Feb-2000'", "'29-Feb-1900'", "'1-jan-2000'", "'1-FEB-2000'", "'32-Jan-2000'", "'2000-01-01'", '20000101'
call check 'time', "'8:30:00'", "'23:59:59'", "'25:00:00'", "'7:05'", "'12:60:00'", "'00:00:00'"
call check 'millitime', "'1:2:3.4'", "'10:10:10'", "'10:11:12.345'", "'10:11'"
call check 'datetime', "'24-Dec-2024 10:11:12'", "'24-Dec-2024'", "'24-Dec-2024 25:61:00'"
call check 'millidatetime', "'1-Jan-2000 0:0:0.5'", "'1-Jan-2000'"
call check 'ipv4', "'192.168.1.20'", "'0.0.0.0'", "'255.255.255.255'", "'256.1.1.1'", "'1.2.3'", "'a.b.c.d'"
call check 'cidr4', "'10.0.0.0/8'", "'192.168.0.0/32'", "'10.0.0.0/33'", "'10.0.0.0'"
call check 'ipv6', "'::1'", "'2001:DB8::0:1'", "'fe80::1:2:3:4'", "'::g'"
call check 'cidr6', "'2001:db8::/32'", "'::/0'", "'::1/129'"
/* Sorting and comparing by value, not by text. */
call SQLCOMMAND 'create table seen (d date, ip ipv4, m money, t time)'
call SQLCOMMAND "insert into seen values ('2-Feb-2001', '10.0.0.9', 9.5, '9:00:00')"
call SQLCOMMAND "insert into seen values ('10-Jan-2001', '10.0.0.10', 10, '10:00:00')"
call SQLCOMMAND "insert into seen values ('1-Mar-1999', '9.255.0.1', -1, '23:00:00')"
call show 'select d from seen order by d', 'd'
call show 'select ip from seen order by ip desc', 'ip'
call show 'select m from seen order by m', 'm'
call show "select t from seen where t > '9:30:00' order by t", 't'
call show "select d from seen where d between '1-Jan-2001' and '31-Jan-2001'", 'd'
call show "select ip from seen where ip = '10.0.0.10'", 'ip'
call show "select d from seen where d = '1-Jan-01x'", 'd'
call SQLCOMMAND 'create table copied (d date, ip ipv4)'
call SQLCOMMAND "insert into copied values ('5-May-2005', '1.2.3.4')"
call SQLCOMMAND 'update copied set d = d, ip = ip'
call show 'select d from copied', 'd'
call show 'select ip from copied', 'ip'
exit 0

/* check TYPE, VALUE...: a table with one field of TYPE; each VALUE is
   inserted and read back, or its error is shown. */
check:
  call SQLCOMMAND 'drop table typed'
  call SQLCOMMAND 'create table typed (v' arg(1) || ')'
  say arg(1)
  do a = 2 to arg()
    if SQLCOMMAND('insert into typed values (' || arg(a) || ')') \= 0 then
      say '  ' left(arg(a), 26) 'error |' || sqlca.sqlerrm || '|'
    else do
      call SQLCOMMAND 'q', 'select v from typed'
      say '  ' left(arg(a), 26) '|' || q.v.1 || '|'
      call SQLCOMMAND 'delete from typed'
    end
  end
  return

show:
  parse arg text, column
  say text
  if SQLCOMMAND('q', text) \= 0 then do
    say '   error |' || sqlca.sqlerrm || '|'
    return
  end
  do row = 1 to value('q.' || column || '.0')
    say '  ' value('q.' || column || '.' || row)
  end
  return
