-v
-f
stderr
SCRIPT
