# The Debian package, made by CPack from the install (scripts/package). Dependencies of the
# programs and the protocol library come from dpkg-shlibdeps; a host program's build needs
# a compiler, CMake and Qt's development files, which are suggested, not required.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ravlin maintainers <ravlin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Screen designer and runtime controls for radio-linked bar-code terminals")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The Ravlin screen suite: the screen designer Generator, the
 base-station network setup program KORVANET-Setup, the terminal uploader Marup, two demo
 programs, the radio protocol library libqdxcli32 and the runtime controls with their headers,
 CMake package and pkg-config files for host programs.")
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
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
include(CPack)
