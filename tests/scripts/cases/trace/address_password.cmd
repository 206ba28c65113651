-v
-D
-f
trace.txt
SCRIPT
