say "hello"
exit 3
