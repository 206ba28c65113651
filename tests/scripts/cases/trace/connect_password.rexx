/* -v hides a password given as the third argument of SQLCONNECT. */
say sqlconnect('c1', 'someone', 'secret', 'test')
say sqlconnect('c2', , , 'test')
say sqlconnect('c3', 'someone', '', 'test', '')
