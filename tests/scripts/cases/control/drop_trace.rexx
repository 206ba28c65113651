/* -v: a drop writes its own call block, then one for the package from the
   shutdown and one from the package's end, and no exit line. A script that
   ends with the drop gets no shutdown from the launcher: no more blocks. */
say sqlvariable('ROWLIMIT')
say sqldropfuncs('x')
