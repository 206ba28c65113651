-dv
-f
trace.log
SCRIPT
