# The Debian package, made by CPack's DEB generator from the install rules of
# Install.cmake:
#
#   cmake -S . -B build-deb -DCMAKE_INSTALL_PREFIX=/usr -DDORVAK_TESTS=OFF
#   cmake --build build-deb -j --target package    # build-deb/dorvak_2.4_amd64.deb
#   sudo apt install ./build-deb/dorvak_2.4_amd64.deb
#
# CPack rather than a debian/ directory: the install rules already say what
# goes where, and Install.cmake and the package cannot drift apart; the
# package is made from the build tree in seconds with no debhelper and no
# second build system, which keeps the CI test that makes, installs and
# removes it quick. dpkg-shlibdeps (package dpkg-dev; CPack also needs
# `file`) works out the dependencies from the libraries the programs are
# linked with: libregina3, libsqlite3-0, the C and C++ runtimes, and libpq5
# exactly when the build links libpq.
#
# With the prefix /usr the libraries go to /usr/lib/<multiarch>, which the
# dynamic linker's cache covers: the maintainer scripts CPack writes for a
# package with libraries rebuild the cache (ldconfig) after installing and
# after removing, so a plain regina finds libdorvak.so and libtessik.so
# without LD_LIBRARY_PATH.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "dorvak maintainers <maintainers@dorvak.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "REXX external functions for SQL databases, mSQL style")
# The long text under the summary line, which CPack puts above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "dorvak runs REXX scripts with the functions SQLCONNECT, SQLCOMMAND,
SQLPREPARE/SQLFETCH, SQLDESCRIBE and more registered. Results come back in
compound variables and in the SQLCA. stem. tessik is the same program with
the prefix MIN. Both libraries load into a plain regina with RxFuncAdd. The
databases are kept by an embedded SQLite engine and managed with msqladmin.")
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # dorvak_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interpreter for plain-regina scripts, and the tool that opens the
# database files directly.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "regina-rexx")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlite3")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# No debugging information in the installed programs.
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  message(STATUS "The Debian package (target package) wants -DCMAKE_INSTALL_PREFIX=/usr: "
                 "with ${CMAKE_INSTALL_PREFIX} its libraries go to /usr/${CMAKE_INSTALL_LIBDIR}")
endif()
include(CPack)
