# The Debian package, made by CPack from the install (scripts/package). Dependencies of the
# programs and the protocol library come from dpkg-shlibdeps; a host program's build needs
# a compiler, CMake and Qt's development files, which are suggested, not required.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(RAVLIN_PACKAGE_MAINTAINER "Ravlin maintainers <maintainers@ravlin.example>" CACHE STRING
  "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGE_CONTACT "${RAVLIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Screen designer and runtime controls for radio-linked bar-code terminals")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The Ravlin screen suite: the screen designer Generator,
 the base-station network setup program KORVANET-Setup, the terminal uploader
 Marup, two demo programs, the radio protocol library libqdxcli32 and the
 runtime controls with their headers, CMake package and pkg-config files for
 host programs.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps looks for the package's own library here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
# The window system's plugins are only recommended by Qt's own packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, shared-mime-info, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-base-dev, cmake, pkg-config, g++")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# What every Debian package carries: its copyright and its changelog (dated by SOURCE_DATE_EPOCH
# when set, so the package can be made again bit for bit).
string(TIMESTAMP RAVLIN_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/debian/changelog
  OUTPUT_FILE ${PROJECT_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
# The library cache is refreshed by dpkg's trigger once per run, not by maintainer scripts.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/SansLdconfig.cmake)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
include(CPack)
