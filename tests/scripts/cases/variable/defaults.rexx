/* Every global setting reads its default after start-up. */
names = 'DEBUG ROWLIMIT LONGLIMIT SAVESQL AUTOCOMMIT IGNORETRUNCATE',
        'NULLSTRINGIN NULLSTRINGOUT STANDARDPLACEMARKERS',
        'SUPPORTSDMLROWCOUNT SUPPORTSPLACEMARKERS VERSION STREAMING'
do i = 1 to words(names)
  name = word(names, i)
  say name '[' || sqlvariable(name) || ']' sqlca.intcode
end
