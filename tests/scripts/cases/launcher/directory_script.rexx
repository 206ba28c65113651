say 'the script ran'
