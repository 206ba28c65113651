/* insert_loop.rexx - inserts rows until it is stopped, for the crash test.
 *
 * Arguments: database, first key. Each row's key is printed after its
 * SQLCOMMAND returned 0, so every printed key must be in the database
 * however the process ends. Every 25th key also inserts a batch of 100
 * rows in one statement, printed as "batch KEY" once it returned 0: a batch
 * is in the database whole or not at all.
 */
parse arg db first
if SQLCONNECT(, , , db) \= 0 then do
  say 'connect:' sqlca.sqlerrm
  exit 1
end
call Must SQLCOMMAND(, 'CREATE TABLE IF NOT EXISTS t (k INT NOT NULL, v TEXT)')
call Must SQLCOMMAND(, 'CREATE TABLE IF NOT EXISTS b (batch INT NOT NULL, n INT)')
filler = copies('v', 200)
do k = first by 1
  call Must SQLCOMMAND(, 'INSERT INTO t VALUES ('k", '"k filler"')")
  say k
  if k // 25 = 0 then do
    rows = '('k', 1)'
    do n = 2 to 100
      rows = rows', ('k', 'n')'
    end
    call Must SQLCOMMAND(, 'INSERT INTO b VALUES' rows)
    say 'batch' k
  end
end

/* Any failure ends the script: it would otherwise print keys it did not store. */
Must:
  if arg(1) = 0 then return
  say 'failed:' arg(1) sqlca.interrm sqlca.sqlerrm
  exit 2
