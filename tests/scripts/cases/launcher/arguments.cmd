SCRIPT
a  b
c
