-i
-
first
-second

last
