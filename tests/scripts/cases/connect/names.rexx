/* Connection names are normalised: case does not matter, names are cut
   to 31 characters, blanks around a name are dropped, a name of blanks
   only is the empty name, and names with garbage in them are refused. */
name31 = 'c' || copies('x', 29) || 'z'        /* 31 characters */
name40 = name31 || copies('q', 9)             /* cut to name31 */
call try "SQLCONNECT('Conn1', , , 'test')"
call try "SQLCONNECT('CONN1', , , 'test')"
call try "SQLCONNECT('  conn1 ', , , 'test')"
call try "SQLDEFAULT()"
call try "SQLCONNECT(name40, , , 'test')"
call try "SQLDEFAULT()"
call try "SQLCONNECT(name31, , , 'test')"
call try "SQLDEFAULT('conn1')"
call try "SQLDEFAULT(name31)"
call try "SQLDEFAULT()"
call try "SQLDISCONNECT(translate(name31))"
call try "SQLDEFAULT(name31)"
/* blanks only: the empty name, found again by any other all-blank name */
call try "SQLCONNECT('   ', , , 'test')"
call try "SQLDEFAULT('conn1')"
call try "SQLCONNECT(' ', , , 'test')"
call try "SQLDEFAULT('09'x'  ')"
call try "SQLDEFAULT()"
call try "SQLCOMMIT()"
call try "SQLDISCONNECT('  ')"
call try "SQLDEFAULT('  ')"
/* names the identifier check refuses */
call try "SQLCONNECT('a b', , , 'test')"
call try "SQLCONNECT('a-b', , , 'test')"
call try "SQLDEFAULT('x y')"
call try "SQLDISCONNECT('conn1 x')"
/* a name may begin with a digit, and hold _ ! ? and . */
call try "SQLCONNECT('1abc', , , 'test')"
call try "SQLCONNECT('!w_x?y.z', , , 'test')"
call try "SQLDEFAULT()"
call try "SQLDEFAULT('1ABC')"
call try "SQLDEFAULT()"
exit 0
