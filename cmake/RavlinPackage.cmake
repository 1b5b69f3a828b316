# The Debian packages, made by CPack from the install (scripts/package), split as Debian splits a
# library's source; each install component is one package:
#   runtime   ravlin          the programs, their data, desktop entries and manual pages
#   qdxcli32  libqdxcli32-1   the radio protocol library, named after its SONAME
#   libs      libravlin3      the host libraries, when they are built shared
#   dev       libravlin-dev   what a host builds with: headers, static libraries, the names to
#                             link, the CMake package and pkg-config files
# Dependencies on other packages' libraries come from dpkg-shlibdeps. A tree without the protocol
# library makes no packages.
if(NOT TARGET ravlin_radio_protocol)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME ravlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SOURCE ravlin)
set(RAVLIN_PACKAGE_MAINTAINER "Ravlin maintainers <maintainers@ravlin.example>" CACHE STRING
  "Maintainer of the Debian packages: name <address>")
set(CPACK_PACKAGE_CONTACT "${RAVLIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps looks for the packages' own libraries here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

# The protocol library's package carries the library's own version, which gains a minor step with
# each added function, followed by the suite's: a host built against library 1.1 needs a package
# of 1.1.0 or later, whichever suite brought it (finished by debian/FinishPackages.cmake).
get_target_property(RAVLIN_QDXCLI32_VERSION ravlin_radio_protocol VERSION)
set(CPACK_RAVLIN_QDXCLI32_PACKAGE libqdxcli32-1)
set(CPACK_RAVLIN_QDXCLI32_LIBRARY_VERSION ${RAVLIN_QDXCLI32_VERSION})
set(CPACK_RAVLIN_QDXCLI32_VERSION ${RAVLIN_QDXCLI32_VERSION}+ravlin${PROJECT_VERSION})

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ravlin)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION misc)
# The programs load the protocol library at run time; the window system's plugins are only
# recommended by Qt's own packages.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
  "${CPACK_RAVLIN_QDXCLI32_PACKAGE} (>= ${RAVLIN_QDXCLI32_VERSION}), qt6-qpa-plugins, shared-mime-info, fonts-dejavu-core")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "screen designer and programs for radio-linked bar-code terminals
The Ravlin screen suite: the screen designer Generator, the base-station
network setup program KORVANET-Setup, the terminal uploader Marup and two
demo programs, DemoRavlinKorvanet and DemoRavlin24.

Host programs are built with the libravlin-dev package.")

set(CPACK_DEBIAN_QDXCLI32_PACKAGE_NAME ${CPACK_RAVLIN_QDXCLI32_PACKAGE})
set(CPACK_DEBIAN_QDXCLI32_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_QDXCLI32_PACKAGE_SOURCE "ravlin (${PROJECT_VERSION})")
find_program(RAVLIN_DPKG dpkg)
if(RAVLIN_DPKG)
  execute_process(COMMAND ${RAVLIN_DPKG} --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(CPACK_DEBIAN_QDXCLI32_FILE_NAME ${CPACK_RAVLIN_QDXCLI32_PACKAGE}_${CPACK_RAVLIN_QDXCLI32_VERSION}_${arch}.deb)
endif()
set(CPACK_DEBIAN_QDXCLI32_DESCRIPTION "radio protocol library of the Ravlin suite
The library that speaks to a network of radio base stations over a serial
line and carries the data of their bar-code terminals. The Ravlin programs
and the link control of host programs load it at run time.")

set(CPACK_DEBIAN_LIBS_PACKAGE_NAME libravlin${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBS_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBS_DESCRIPTION "runtime controls of the Ravlin suite (shared libraries)
The libraries of the runtime controls that serve screens to radio-linked
bar-code terminals, built shared, and the platform libraries they use.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libravlin-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
get_property(ravlin_shared GLOBAL PROPERTY RAVLIN_SHARED_HOST_LIBRARIES)
set(ravlin_components RUNTIME QDXCLI32 DEV)
set(ravlin_dev_depends "${CPACK_RAVLIN_QDXCLI32_PACKAGE} (= ${CPACK_RAVLIN_QDXCLI32_VERSION})")
if(ravlin_shared)
  list(APPEND ravlin_components LIBS)
  string(APPEND ravlin_dev_depends ", ${CPACK_DEBIAN_LIBS_PACKAGE_NAME} (= ${PROJECT_VERSION})")
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${ravlin_dev_depends}")
# The Qt widgets' targets need Qt's development files; the rest a C++20 compiler.
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qt6-base-dev, cmake, pkg-config, g++")
set(CPACK_DEBIAN_DEV_DESCRIPTION "development files of the Ravlin runtime controls
Headers, libraries, CMake package (find_package(Ravlin)) and pkg-config files
for host programs that place the runtime controls serving screens to
radio-linked bar-code terminals: the 2.4 GHz control over UDP, the
base-station control with its radio link control, their Qt widgets, and the
radio protocol library's C interface.")

# The library cache is refreshed by dpkg's trigger once per run, not by maintainer scripts.
set(CPACK_DEBIAN_QDXCLI32_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_DEBIAN_LIBS_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/FinishPackages.cmake)

# What every Debian package carries, and a plain install does not: its copyright and its
# changelog (dated by SOURCE_DATE_EPOCH when set, so the packages can be made again bit for bit).
string(TIMESTAMP RAVLIN_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
ravlin_gzip(${PROJECT_BINARY_DIR}/debian/changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
# Every install rule names its component; the packages are exactly these.
string(TOLOWER "${ravlin_components}" CPACK_COMPONENTS_ALL)
foreach(component IN LISTS ravlin_components)
  string(TOLOWER ${component} name)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${component}_PACKAGE_NAME}
    COMPONENT ${name} EXCLUDE_FROM_ALL)
endforeach()
include(CPack)
