-fnew.log
SCRIPT
