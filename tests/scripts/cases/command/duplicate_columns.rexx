/* Columns of the same name never overwrite each other: the first keeps its
   name, each later one gets _2, _3, ... (skipping a name another column of
   the result has), in SQLCOMMAND's stems and in SQLFETCH's alike. */
call SQLCONNECT 'c1', , , 'test'
call SQLCOMMAND 'create table t1 (id int, name text)'
call SQLCOMMAND 'create table t2 (id int, t1 int)'
call SQLCOMMAND "insert into t1 values (1, 'one')"
call SQLCOMMAND 'insert into t2 values (20, 1)'
call try "SQLCOMMAND('q', 'select 1 as a, 2 as a')"
say '   Q.A.1' q.a.1 'Q.A_2.1' q.a_2.1 'Q.A.0' q.a.0 'Q.A_2.0' q.a_2.0
call try "SQLCOMMAND('j', 'select t1.id, t2.id, name from t1 join t2 on t2.t1 = t1.id')"
say '   J.ID.1' j.id.1 'J.ID_2.1' j.id_2.1 'J.NAME.1' j.name.1
call try "SQLCOMMAND('k', 'select 1 as x, 2 as X, 3 as x_2, 4 as x')"
say '   K.X.1' k.x.1 'K.X_3.1' k.x_3.1 'K.X_2.1' k.x_2.1 'K.X_4.1' k.x_4.1
call try "SQLPREPARE('p', 'select t1.id, t2.id from t1, t2')"
call try "SQLOPEN('p')"
call try "SQLFETCH('p')"
say '   P.ID' p.id 'P.ID_2' p.id_2
exit 0
