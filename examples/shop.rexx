/* shop.rexx: a small stock list kept in the embedded database "shop". */
parse arg minimum .
if minimum = '' then minimum = 0

if SQLCONNECT('shop', , , 'shop') \= 0 then do
  say 'Cannot open the shop database:' sqlca.sqlerrm
  exit 1
end

call SQLCOMMAND 'drop table if exists items'
call SQLCOMMAND 'create table items (id int not null primary key, name char(20) not null, price money, stock int)'
/* Tails such as q.name.i use the column names: keep script variables apart. */
list = 'apple 0.45 120|pear 0.60 35|plum 0.25 0|fig 1.10 12'
do i = 1 by 1 while list \= ''
  parse var list fruit cost count '|' list
  if SQLCOMMAND("insert into items values (" i ", '" || fruit || "'," cost "," count ")") \= 0 then do
    say 'Insert failed:' sqlca.sqlerrm
    exit 1
  end
end

/* A whole result set in one call: one stem per column. */
call SQLCOMMAND 'q', 'select id, name, price, stock from items where stock >=' minimum 'order by name'
say 'Items with at least' minimum 'in stock:' q.id.0
do i = 1 to q.id.0
  say right(q.id.i, 3) left(q.name.i, 10) right(q.price.i, 6) right(q.stock.i, 5)
end

/* The same rows one at a time through a named statement. */
call SQLPREPARE 'value', 'select name, price * stock as worth from items order by worth desc'
call SQLOPEN 'value'
do while SQLFETCH('value') > 0
  say left(value.name, 10) 'is worth' format(value.worth, , 2)
end
call SQLCLOSE 'value'

say 'Columns of the stock list:'
call SQLPREPARE 'cols', 'select * from items'
n = SQLDESCRIBE('cols')
do i = 1 to n
  say ' ' left(cols.column.name.i, 6) cols.column.type.i 'size' cols.column.size.i 'nullable' cols.column.nullable.i
end
say 'Running on' SQLGETINFO(, 'DBMSNAME') 'over' SQLGETINFO(, 'DBMSVERSION')
call SQLDISCONNECT
exit 0
