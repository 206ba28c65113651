/* -D: UNLOAD deregisters (one internal trace line), then the package ends;
   with the record gone nothing more is traced. */
say sqldropfuncs('UNLOAD')
