/* Connecting to a PostgreSQL server: its address over the UNIX socket and
   over TCP, postgres:// as well as postgresql://, a user with a password;
   then what a wrong password, an unknown database and a server that is not
   there get. The password never shows in SQLCA. */
sock = value('DORVAK_PG_HOST', , 'ENVIRONMENT')
tcp = value('DORVAK_PG_TCP', , 'ENVIRONMENT')
db = value('DORVAK_PG_DB', , 'ENVIRONMENT')
short = 'postgres://' || substr(sock, length('postgresql://') + 1)
call try "SQLCONNECT('c1', , , db, sock)"
call try "SQLCONNECT('c2', 'guard', 'sesame', db, tcp)"
call try "SQLCONNECT('c3', , , db, short)"
call try "SQLCOMMAND('u', 'select current_user as who, current_database() = ''' || db || ''' as here')"
say '   ' u.who.1 u.here.1
call try "SQLDEFAULT('c2')"
call try "SQLCOMMAND('u', 'select current_user as who')"
say '   ' u.who.1
call try "SQLDISCONNECT('c3')"
call try "SQLDISCONNECT('c2')"
call try "SQLDISCONNECT('c1')"
say '-- refused'
call try "SQLCONNECT('c4', 'guard', 'Not-The-Secret', db, tcp)"
if pos('Not-The-Secret', sqlca.sqlerrm || sqlca.sqltext) = 0 then say '   password not shown'
call try "SQLCONNECT('c4', , , 'no_such_db', sock)"
call try "SQLCONNECT('c4', , , db, 'postgresql:///x?host=/nonexistent/dir')"
call try "SQLCONNECT('c4', , , db, 'postgresql://host:port:x')"
call try "SQLCOMMAND('select 1')"
exit 0
