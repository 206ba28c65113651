-f
no_such_dir/trace.log
SCRIPT
