/* writer.rexx - one of two scripts writing to one database at once.
 *
 * Arguments: database, first key, number of rows, and "prepare" to send
 * the inserts through SQLPREPARE/SQLEXECUTE instead of SQLCOMMAND. Reads
 * the table's row count now and then, as a reader beside the other writer
 * would. Prints "inserted N" at the end, or "failed: ..." and exit 2.
 */
parse arg db first count how
if SQLCONNECT(, , , db) \= 0 then call Fail 'connect'
if SQLCOMMAND(, 'CREATE TABLE IF NOT EXISTS w (k INT NOT NULL, writer TEXT)') \= 0 then call Fail 'create'
inserted = 0
do k = first to first + count - 1
  text = 'INSERT INTO w VALUES ('k", '"first"')"
  if how = 'prepare' then do
    if SQLPREPARE('INS', text) \= 0 then call Fail 'prepare' k
    if SQLEXECUTE('INS') \= 0 then call Fail 'execute' k
  end
  else if SQLCOMMAND(, text) \= 0 then call Fail 'insert' k
  inserted = inserted + 1
  if k // 100 = 0 then
    if SQLCOMMAND('C', 'SELECT count(*) AS n FROM w') \= 0 then call Fail 'count' k
end
say 'inserted' inserted
exit 0

Fail:
  say 'failed:' arg(1) '|' sqlca.interrm '|' sqlca.sqlerrm
  exit 2
