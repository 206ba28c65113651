-v
SCRIPT
-d
-x
