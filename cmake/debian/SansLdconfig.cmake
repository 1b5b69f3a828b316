# Run by CPack once the Debian package is made: CPack writes postinst and postrm scripts that
# call ldconfig for the shared library; the package's ldconfig trigger does that work, so the
# package is made again without them.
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
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${dir} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${dir})
endforeach()
