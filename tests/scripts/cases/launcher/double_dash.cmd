--
SCRIPT
-v
