/* Without a connection name the connection is named after the build
   prefix; a second unnamed connect clashes with it. */
call try "MINCONNECT('', , , 'test')"
call try "MINDEFAULT()"
call try "MINCONNECT(, , , 'test')"
call try "MINCONNECT('min', , , 'test')"
call try "MINCONNECT('other', , , 'test')"
call try "MINDEFAULT()"
call try "MINDEFAULT('Min')"
call try "MINDEFAULT()"
call try "MINDISCONNECT('min')"
call try "MINDEFAULT()"
call try "MINDISCONNECT('other')"
exit 0
