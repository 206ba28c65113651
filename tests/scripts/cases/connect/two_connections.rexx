/* Two connections to one database under two names: each works on its
   own, the current one is chosen with SQLDEFAULT, and both see what the
   other has written. */
call try "SQLCONNECT('writer', , , 'test')"
call try "SQLCONNECT('reader', , , 'test')"
call try "SQLGETINFO(, 'DBMSVERSION')"
call try "SQLGETINFO('writer', 'DBMSVERSION')"
call try "SQLDEFAULT('writer')"
call try "SQLCOMMAND('create table log (n int, what char(10))')"
call try "SQLCOMMAND(""insert into log values (1, 'first')"")"
call try "SQLDEFAULT('reader')"
call try "SQLCOMMAND('rd', 'select n, what from log')"
say '   RD.N.0' rd.n.0 'RD.N.1' rd.n.1 'RD.WHAT.1' rd.what.1
call try "SQLDEFAULT('writer')"
call try "SQLCOMMAND(""insert into log values (2, 'second')"")"
call try "SQLDEFAULT('reader')"
call try "SQLCOMMAND('rd', 'select n, what from log order by n')"
say '   RD.N.0' rd.n.0 'RD.WHAT.1' rd.what.1 'RD.WHAT.2' rd.what.2
call try "SQLDISCONNECT('writer')"
call try "SQLCOMMAND('rd', 'select count(*) as c from log')"
say '   RD.C.1' rd.c.1
exit 0
