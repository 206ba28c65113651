/* oom_session.rexx - one session through every kind of call, run by the
 * out-of-memory drive once for each allocation made to fail in turn.
 *
 * Argument: the database name. A call whose result is not the expected one
 * prints "FAIL step: result | INTERRM | SQLERRM"; a call that succeeds with
 * wrong content prints "WRONG step"; the end of the script prints "done".
 */
parse arg db
call Step 'connect', SQLCONNECT('C1', 'tester', , db), 0
call Step 'create', SQLCOMMAND('S', 'CREATE TABLE t (k INT NOT NULL, v TEXT)'), 0
call Step 'insert', SQLCOMMAND('S', "INSERT INTO t VALUES (1, 'one'), (2, 'two'), (3, NULL)"), 0
if Step('variable', SQLVARIABLE('NULLSTRINGOUT', '<null>'), 0) then
  call Check 'variable', SQLVARIABLE('NULLSTRINGOUT') = '<null>'
if Step('command', SQLCOMMAND('Q', 'SELECT k, v, k * 2 AS d FROM t ORDER BY k'), 0) then
  call Check 'command', q.k.0 = 3 & q.v.1 = 'one' & q.v.3 = '<null>' & q.d.3 = 6
if Step('prepare', SQLPREPARE('P1', 'SELECT k, v FROM t ORDER BY k'), 0) then nop
if Step('describe', SQLDESCRIBE('P1', 'D'), 2) then
  call Check 'describe', translate(d.column.name.2) = 'V' & d.column.type.1 = 'INT' & d.column.nullable.1 = 0
call Step 'open', SQLOPEN('P1'), 0
if Step('fetch', SQLFETCH('P1'), 3) then
  call Check 'fetch', p1.k = 1 & p1.v = 'one'
if Step('fetch rows', SQLFETCH('P1', 5), 2) then
  call Check 'fetch rows', p1.k.0 = 2 & p1.v.1 = 'two' & p1.v.2 = '<null>'
call Step 'close', SQLCLOSE('P1'), 0
call Step 'prepare update', SQLPREPARE('P2', "UPDATE t SET v = 'many' WHERE k > 1"), 0
call Step 'execute', SQLEXECUTE('P2'), 0
if Step('command after', SQLCOMMAND('A', "SELECT count(*) AS n FROM t WHERE v = 'many'"), 0) then
  call Check 'command after', a.n.1 = 2
wide = 'k AS c1'
do c = 2 to 80
  wide = wide', k AS c'c
end
if Step('wide command', SQLCOMMAND('W', 'SELECT' wide 'FROM t WHERE k = 1'), 0) then
  call Check 'wide command', w.c80.0 = 1 & w.c80.1 = 1
call Step 'wide prepare', SQLPREPARE('P3', 'SELECT' wide 'FROM t'), 0
if Step('wide describe', SQLDESCRIBE('P3'), 80) then
  call Check 'wide describe', p3.column.name.0 = 80
call Step 'wide dispose', SQLDISPOSE('P3'), 0
if Step('getinfo', SQLGETINFO(, 'DATATYPES', 'I.'), 0) then
  call Check 'getinfo', i.0 = 23 & i.1 = 'CHAR' & i.23 = 'IPV6'
if Step('default', SQLDEFAULT(), 'C1') then nop
call Step 'database error', SQLCOMMAND('S', 'SELECT missing FROM t'), -1, 'Unknown field "t.missing"'
call Step 'dispose', SQLDISPOSE('P2'), 0
call Step 'disconnect', SQLDISCONNECT('C1'), 0
/* The package ends and starts again at the next call. */
call Step 'dropfuncs', SQLDROPFUNCS(), 0
call Step 'connect again', SQLCONNECT(, , , db), 0
call Step 'settings again', SQLVARIABLE('NULLSTRINGOUT'), ''
call Step 'rowlimit again', SQLVARIABLE('ROWLIMIT'), 0
if Step('command again', SQLCOMMAND(, 'SELECT k FROM t WHERE k = 2'), 0) then
  call Check 'command again', sql.k.0 = 1 & sql.k.1 = 2
say 'done'
exit 0

/* True when the call gave the expected result (and, when one is given,
 * the expected database error); otherwise says why not. */
Step:
  parse arg step, got, expected, wanted
  if got == expected & (arg(4, 'O') | sqlca.sqlerrm == wanted) then return 1
  say 'FAIL' step':' got '|' sqlca.interrm '|' sqlca.sqlerrm
  return 0

Check:
  parse arg step, right
  if \right then say 'WRONG' step
  return
