# What `cmake --install` puts where: the two launchers and msqladmin, the two
# package libraries where a plain regina's RxFuncAdd finds them, the manual
# pages and the examples.
#
# Regina (3.6 on Debian) resolves the library name 'dorvak' of
#   call RxFuncAdd 'SQLLoadFuncs', 'dorvak', 'SQLLoadFuncs'
# by trying its own add-on directory (/usr/lib/<arch>/regina-rexx/3.6/libdorvak.so),
# then dlopen() of "dorvak", "libdorvak.so" and "libDORVAK.so" through the
# dynamic linker's ordinary search: LD_LIBRARY_PATH, then the linker's cache
# (/etc/ld.so.cache, built from /etc/ld.so.conf), then /lib and /usr/lib.
# REGINA_LIBDIR and the like play no part. So a library installed into
# /usr/local/lib is found once the cache knows it (ldconfig, which the install
# names but leaves to whoever installs: it changes nothing but its files);
# any other directory needs LD_LIBRARY_PATH.

# The launchers find their library relative to themselves, so an install runs
# from wherever it lies: from the prefix, from a DESTDIR staging tree, or
# after being moved.
file(RELATIVE_PATH _dorvak_lib_from_bin "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
set_target_properties(dorvak_launcher tessik_launcher PROPERTIES INSTALL_RPATH "$ORIGIN/${_dorvak_lib_from_bin}")

install(TARGETS dorvak_launcher tessik_launcher msqladmin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS dorvak_package tessik_package LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The manual pages. tessik(1) is made from dorvak(1): the page names its
# prefix, package and entry names through three strings and its title, and
# only those lines differ. The tree holds the made page too, so that every
# page reads with `man -l` from a checkout; the build makes it afresh, and
# the test regina.man_pages fails while the tree's copy differs.
set(_dorvak_page ${PROJECT_SOURCE_DIR}/man/dorvak.1)
set(_tessik_page ${PROJECT_BINARY_DIR}/man/tessik.1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_dorvak_page})
file(READ ${_dorvak_page} _page)
foreach(_change
    ".ds PN dorvak|.ds PN tessik"
    ".ds PX SQL|.ds PX MIN"
    ".ds PI Dorvak|.ds PI Tessik"
    ".TH DORVAK 1|.TH TESSIK 1"
    ".SH NAME\ndorvak |.SH NAME\ntessik ")
  string(REPLACE "|" ";" _pair "${_change}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  string(FIND "${_page}" "${_from}" _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "man/dorvak.1 lacks the line \"${_from}\" from which tessik.1 is made")
  endif()
  string(REPLACE "${_from}" "${_to}" _page "${_page}")
endforeach()
file(CONFIGURE OUTPUT ${_tessik_page} CONTENT "${_page}" @ONLY)

install(FILES ${_dorvak_page} ${PROJECT_SOURCE_DIR}/man/tessik.1 ${PROJECT_SOURCE_DIR}/man/msqladmin.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  USE_SOURCE_PERMISSIONS OPTIONAL)

# A direct install (no DESTDIR) into a library directory that the dynamic
# linker is configured for is of no use to regina until the linker's cache is
# rebuilt: the install says so. Staged installs leave that to the package's
# own scripts.
install(CODE "
  set(_libdir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}\")
  if(IS_ABSOLUTE \"${CMAKE_INSTALL_LIBDIR}\")
    set(_libdir \"${CMAKE_INSTALL_LIBDIR}\")
  endif()
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    file(GLOB _confs /etc/ld.so.conf /etc/ld.so.conf.d/*.conf)
    set(_known FALSE)
    foreach(_conf IN LISTS _confs)
      file(STRINGS \${_conf} _dirs REGEX \"^[ \\t]*/\")
      foreach(_dir IN LISTS _dirs)
        string(STRIP \"\${_dir}\" _dir)
        if(_dir STREQUAL _libdir)
          set(_known TRUE)
        endif()
      endforeach()
    endforeach()
    if(_known)
      message(STATUS \"Run ldconfig as root, so that regina finds the libraries in \${_libdir}\")
    else()
      message(STATUS \"\${_libdir} is not in the dynamic linker's path: regina finds the libraries with LD_LIBRARY_PATH=\${_libdir}\")
    endif()
  endif()
")
