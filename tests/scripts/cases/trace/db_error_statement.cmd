-D
-f
trace.log
SCRIPT
