/* After a drop the package starts afresh: default settings, no connections. */
say sqlvariable('NULLSTRINGOUT', 'none') sqlvariable('LONGLIMIT', 1) sqlvariable('ROWLIMIT', 3)
say sqlconnect('c', , , 'test') sqlcommand('create table t (n int)')
say sqldropfuncs()
say 'LONGLIMIT' sqlvariable('LONGLIMIT') 'ROWLIMIT' sqlvariable('ROWLIMIT'),
    'NULLSTRINGOUT [' || sqlvariable('NULLSTRINGOUT') || ']'
say 'commit' sqlcommit() sqlca.interrm
say 'default [' || sqldefault() || ']'
say 'connect again' sqlconnect('c', , , 'test') '[' || sqlca.interrm || ']'
say 'the table stayed' sqlcommand('select n from t') sql.n.0
