-u
-x
SCRIPT
-v
