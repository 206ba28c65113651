say 'named script'
say 'read: [' || linein() || ']'
