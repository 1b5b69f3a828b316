# Run by CPack once the Debian packages are made, on each of them:
# - CPack writes postinst and postrm scripts that call ldconfig for a shared library; the
#   package's ldconfig trigger does that work, so the package is made again without them;
# - the protocol library's package takes the library's own version (CPack gives every package
#   the suite's), in its control file and in the dependency its shlibs file names; its file
#   name has it already (RavlinPackage.cmake).
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(dir ${deb}.contents)
  file(REMOVE_RECURSE ${dir})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${dir} COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    if(EXISTS ${dir}/DEBIAN/${script})
      file(READ ${dir}/DEBIAN/${script} text)
      string(REGEX REPLACE "#[^\n]*|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|fi|ldconfig|[ \t\n]" "" rest "${text}")
      if(rest STREQUAL "")
        file(REMOVE ${dir}/DEBIAN/${script})
      endif()
    endif()
  endforeach()
  file(READ ${dir}/DEBIAN/control control)
  if(control MATCHES "(^|\n)Package: ${CPACK_RAVLIN_QDXCLI32_PACKAGE}\n")
    string(REPLACE "\nVersion: ${CPACK_PACKAGE_VERSION}\n" "\nVersion: ${CPACK_RAVLIN_QDXCLI32_VERSION}\n"
      control "${control}")
    file(WRITE ${dir}/DEBIAN/control "${control}")
    file(READ ${dir}/DEBIAN/shlibs shlibs)
    string(REPLACE "(>= ${CPACK_PACKAGE_VERSION})" "(>= ${CPACK_RAVLIN_QDXCLI32_LIBRARY_VERSION})" shlibs "${shlibs}")
    file(WRITE ${dir}/DEBIAN/shlibs "${shlibs}")
  endif()
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${dir} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${dir})
endforeach()
