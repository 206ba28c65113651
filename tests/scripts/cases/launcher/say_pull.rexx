parse arg a b
say 'args:' a '|' b
pull line1
say 'pulled:' line1
parse pull line2
say 'parsed:' line2
pull line3
say 'after the end: [' || line3 || ']'
