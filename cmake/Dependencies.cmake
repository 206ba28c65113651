# Outside libraries: Regina's SAA API and SQLite.
find_path(REGINA_INCLUDE_DIR rexxsaa.h REQUIRED)
find_library(REGINA_LIBRARY NAMES regina REQUIRED)
add_library(Regina::regina UNKNOWN IMPORTED)
set_target_properties(Regina::regina PROPERTIES
  IMPORTED_LOCATION ${REGINA_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${REGINA_INCLUDE_DIR})

find_package(SQLite3 REQUIRED)
find_program(REGINA_PROGRAM NAMES regina rexx)
find_program(SQLITE3_PROGRAM sqlite3)

# libpq, PostgreSQL's client library, for the PostgreSQL engine.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_program(PG_CONFIG_PROGRAM pg_config)
