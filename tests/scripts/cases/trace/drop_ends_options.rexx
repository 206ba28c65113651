/* After SQLDROPFUNCS the package starts afresh without the launcher's
   options: tracing switched on by -v stops. */
say sqlvariable('DEBUG')
say sqldropfuncs()
say sqlvariable('DEBUG')
say sqlvariable('NOSUCH')
