/* Fetching blocks of rows: NAME.COLUMN.k numbered from 1 on every call
   and NAME.COLUMN.0 the number stored; 0 means all remaining rows. */
call SQLCONNECT 'c1', , , 'test'
call make_items 'n1 n2 n3 n4 n5'
call tryrows "SQLPREPARE('s1', 'select id, name from items where id <= 3 order by id')"
call tryrows "SQLOPEN('s1')"
call tryrows "SQLFETCH('s1', 0)"
call show
call tryrows "SQLFETCH('s1', 0)"
call show
call tryrows "SQLPREPARE('s2', 'select id from items order by id')"
call tryrows "SQLEXECUTE('s2')"
do 4
  call tryrows "SQLFETCH('s2', 2)"
  say '   S2.ID.0' s2.id.0 'S2.ID.1' s2.id.1 'S2.ID.2' s2.id.2
end
/* single-row and block fetches mix on one result set */
call tryrows "SQLPREPARE('s3', 'select id from items order by id')"
call tryrows "SQLOPEN('s3')"
call tryrows "SQLFETCH('s3')"
say '   S3.ID' s3.id
call tryrows "SQLFETCH('s3', 3)"
say '   S3.ID.0' s3.id.0 'S3.ID.1' s3.id.1 'S3.ID.3' s3.id.3
call tryrows "SQLFETCH('s3', '00')"
say '   S3.ID.0' s3.id.0 'S3.ID.1' s3.id.1
exit 0

show:
  say '   S1.ID.0' s1.id.0 'S1.NAME.0' s1.name.0
  do k = 1 to 3
    say '   S1.ID.'k s1.id.k 'S1.NAME.'k s1.name.k
  end
  return
