/* -d: a line for every variable the package sets; names and values are cut
   to 49 characters in the line but set in full. */
say sqlconnect('c', , , 'test')
say sqlcommand('create table t (a_rather_long_column_name char(80), n int)')
say sqlcommand("insert into t values ('" || copies('0123456789', 6) || "', 1)")
stem = 'S' || copies('x', 30)
say sqlcommand(stem, 'select a_rather_long_column_name, n from t')
name = translate(stem) || '.A_RATHER_LONG_COLUMN_NAME.1'
say length(name) value(name)
say sqlvariable('NO_SUCH_SETTING_WITH_A_LONG_NAME')
say sqlca.interrm
