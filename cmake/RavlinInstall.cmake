# What the tree gives a host program and a desktop: the exported libraries with their headers
# (CMake package and pkg-config files), the programs, their data, desktop entries and the Debian
# package. The libraries keep their in-tree names; hosts see them as Ravlin::<name> both in the
# tree (add_subdirectory) and installed (find_package(Ravlin)).

set(RAVLIN_INCLUDE_INSTALL_DIR ${CMAKE_INSTALL_INCLUDEDIR}/ravlin)
set(RAVLIN_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/ravlin)
set(RAVLIN_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Ravlin)

# target → exported name; the Qt-bound ones go to a file of their own, so a Qt-free host never
# needs Qt to find the package.
set(RAVLIN_EXPORTS
  ravlin_platform_text=platform_text ravlin_platform_files=platform_files
  ravlin_platform_profile=platform_profile
  ravlin_platform_paths=platform_paths ravlin_platform_settings=platform_settings
  ravlin_platform_events=platform_events ravlin_platform_net=platform_net
  ravlin_platform_automation=platform_automation
  ravlin_ecran=ecran
  ravlin_radio_protocol=qdxcli32 ravlin_radio_linkcontrol=linkcontrol ravlin_radio_kvt=kvt
  ravlin_runtime_common=runtime_common ravlin_runtime_ip24=ip24 ravlin_runtime_basestation=basestation)
set(RAVLIN_QT_EXPORTS
  ravlin_platform_ui=platform_ui ravlin_platform_events_qt=platform_events_qt
  ravlin_radio_linkcontrol_pages=linkcontrol_pages
  ravlin_runtime_common_qt=runtime_common_qt ravlin_runtime_ip24_qt=ip24_qt
  ravlin_runtime_basestation_qt=basestation_qt)

# The library a host's executable links against the built sanitizers' runtime too.
set(RAVLIN_SANITIZER_LINK_OPTIONS "")
if(RAVLIN_SANITIZE)
  set(RAVLIN_SANITIZER_LINK_OPTIONS -fsanitize=address,undefined)
elseif(RAVLIN_TSAN)
  set(RAVLIN_SANITIZER_LINK_OPTIONS -fsanitize=thread)
endif()

if(TARGET ravlin_radio_linkcontrol AND TARGET ravlin_radio_protocol)
  # The link control loads the protocol library at run time with the host's library search
  # path: a host linking the control beside the tree carries the library's folder in its run
  # path. The tree's own programs find it from their folder (../lib) and keep their run path
  # clean. Installed, the package's configuration gives the run path where one is needed.
  set(outside "$<NOT:$<STREQUAL:$<TARGET_PROPERTY:RUNTIME_OUTPUT_DIRECTORY>,${RAVLIN_BIN_DIR}>>")
  target_link_options(ravlin_radio_linkcontrol INTERFACE
    "$<BUILD_INTERFACE:$<${outside}:LINKER:-rpath,$<TARGET_FILE_DIR:ravlin_radio_protocol>>>")
endif()

set(ravlin_header_dirs "")
function(ravlin_export_targets pairs set_name)
  set(installed "")
  foreach(pair IN LISTS pairs)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 target)
    list(GET pair 1 name)
    if(NOT TARGET ${target})
      continue()
    endif()
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
    add_library(Ravlin::${name} ALIAS ${target})
    # Tree folders for the build, the one header folder once installed.
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    set(wrapped "")
    foreach(d IN LISTS dirs)
      if(d)
        list(APPEND wrapped "$<BUILD_INTERFACE:${d}>")
      endif()
    endforeach()
    list(APPEND wrapped "$<INSTALL_INTERFACE:${RAVLIN_INCLUDE_INSTALL_DIR}>")
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${wrapped}")
    get_target_property(type ${target} TYPE)
    if(NOT target STREQUAL "ravlin_radio_protocol")
      # The headers need C++20, whatever standard the host sets for its own code; the protocol
      # library's header is C.
      target_compile_features(${target} INTERFACE cxx_std_20)
    endif()
    if(type STREQUAL "SHARED_LIBRARY" AND NOT target STREQUAL "ravlin_radio_protocol")
      set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
      if(CMAKE_INSTALL_RPATH)
        # Its Ravlin dependencies sit beside it.
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
      endif()
    endif()
    if(RAVLIN_SANITIZER_LINK_OPTIONS)
      target_link_options(${target} INTERFACE ${RAVLIN_SANITIZER_LINK_OPTIONS})
    endif()
    get_target_property(source ${target} SOURCE_DIR)
    list(APPEND ravlin_header_dirs ${source})
    list(APPEND installed ${target})
  endforeach()
  if(installed)
    # Debian's split: the protocol library in a package of its own (component qdxcli32), shared
    # host libraries in another (libs); what a host builds with, the names to link included, in
    # the development package (dev).
    foreach(target IN LISTS installed)
      get_target_property(type ${target} TYPE)
      if(target STREQUAL "ravlin_radio_protocol")
        set(component qdxcli32)
      else()
        set(component libs)
        if(type STREQUAL "SHARED_LIBRARY")
          set_property(GLOBAL PROPERTY RAVLIN_SHARED_HOST_LIBRARIES ON)
        endif()
      endif()
      install(TARGETS ${target} EXPORT ${set_name}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component} NAMELINK_COMPONENT dev)
      if(type STREQUAL "STATIC_LIBRARY" AND CMAKE_STRIP)
        # A stripped install (--strip, the Debian packages) keeps a static library's symbols and
        # drops its debugging information, as Debian's own static libraries do.
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --enable-deterministic-archives
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${target}>\"
            COMMAND_ERROR_IS_FATAL ANY)
        endif()" COMPONENT dev)
      endif()
    endforeach()
    install(EXPORT ${set_name} NAMESPACE Ravlin:: DESTINATION ${RAVLIN_CMAKE_INSTALL_DIR} COMPONENT dev)
  endif()
  set(ravlin_header_dirs ${ravlin_header_dirs} PARENT_SCOPE)
  set(${set_name} ${installed} PARENT_SCOPE)
endfunction()

ravlin_export_targets("${RAVLIN_EXPORTS}" RavlinTargets)
if(RAVLIN_QT)
  ravlin_export_targets("${RAVLIN_QT_EXPORTS}" RavlinQtTargets)
endif()

# Headers keep their tree paths: a folder's include/ holds them by their full path already, its
# other headers are named by the folder's path from the top.
list(REMOVE_DUPLICATES ravlin_header_dirs)
foreach(dir IN LISTS ravlin_header_dirs)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  if(EXISTS ${dir}/include)
    install(DIRECTORY ${dir}/include/ DESTINATION ${RAVLIN_INCLUDE_INSTALL_DIR} COMPONENT dev
      FILES_MATCHING PATTERN "*.h")
  endif()
  file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h)
  list(FILTER headers EXCLUDE REGEX "(^|/)(include|src|tests|fake|outils)/")
  foreach(h IN LISTS headers)
    get_filename_component(sub ${rel}/${h} DIRECTORY)
    install(FILES ${dir}/${h} DESTINATION ${RAVLIN_INCLUDE_INSTALL_DIR}/${sub} COMPONENT dev)
  endforeach()
endforeach()

include(CMakePackageConfigHelpers)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/RavlinConfig.cmake.in
  ${PROJECT_BINARY_DIR}/RavlinConfig.cmake INSTALL_DESTINATION ${RAVLIN_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/RavlinConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/RavlinConfig.cmake ${PROJECT_BINARY_DIR}/RavlinConfigVersion.cmake
  DESTINATION ${RAVLIN_CMAKE_INSTALL_DIR} COMPONENT dev)

# pkg-config: one file per Qt-free library, its Ravlin dependencies as Requires; the prefix is
# taken from the file's own place, so an install moved elsewhere still works.
file(RELATIVE_PATH RAVLIN_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
function(ravlin_pkgconfig targets)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  foreach(target IN LISTS targets)
    get_target_property(name ${target} EXPORT_NAME)
    get_target_property(type ${target} TYPE)
    get_target_property(output ${target} OUTPUT_NAME)
    if(NOT output)
      set(output ${target})
    endif()
    if(config)
      get_target_property(postfix ${target} ${config}_POSTFIX)
      if(postfix)
        string(APPEND output ${postfix})
      endif()
    endif()
    # What a host links besides: the public dependencies, and for a static library the private
    # ones too.
    set(requires "")
    set(libs "")
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^\\$<LINK_ONLY:(.*)>$")
        if(type STREQUAL "SHARED_LIBRARY")
          continue()
        endif()
        set(dep ${CMAKE_MATCH_1})
      endif()
      if(dep MATCHES "^ravlin_" AND TARGET ${dep})
        get_target_property(dep_name ${dep} EXPORT_NAME)
        list(APPEND requires ravlin-${dep_name})
      elseif(dep STREQUAL "Threads::Threads")
        list(APPEND libs -pthread)
      elseif(dep AND NOT dep MATCHES "[:$<]")
        list(APPEND libs -l${dep})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES requires)
    list(REMOVE_DUPLICATES libs)
    if(target STREQUAL "ravlin_radio_linkcontrol" AND NOT RAVLIN_LIBDIR_SEARCHED)
      # It loads the protocol library from the host's run path, unless the system searches its
      # folder anyway.
      list(APPEND libs "-Wl,-rpath,\${libdir}")
    endif()
    list(JOIN requires " " RAVLIN_PC_REQUIRES)
    list(JOIN libs " " RAVLIN_PC_LIBS)
    list(JOIN RAVLIN_SANITIZER_LINK_OPTIONS " " RAVLIN_PC_LINK_OPTIONS)
    set(RAVLIN_PC_CFLAGS "-std=c++20 ")
    if(target STREQUAL "ravlin_radio_protocol")
      set(RAVLIN_PC_CFLAGS "")
    endif()
    set(RAVLIN_PC_NAME ravlin-${name})
    set(RAVLIN_PC_LIBRARY ${output})
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ravlin.pc.in
      ${PROJECT_BINARY_DIR}/pkgconfig/ravlin-${name}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/ravlin-${name}.pc
      DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
  endforeach()
endfunction()
ravlin_pkgconfig("${RavlinTargets}")

# A file compressed as Debian keeps manual pages and changelogs: the same bytes at each build.
function(ravlin_gzip input output)
  execute_process(COMMAND gzip -9nc ${input} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The programs with their manual pages, and the data they find relative to their own folder.
foreach(program Generator KORVANET-Setup Marup DemoRavlin24 DemoRavlinKorvanet)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    # Copied first, so that a change of the page makes the build configure again.
    configure_file(${PROJECT_SOURCE_DIR}/desktop/man/${program}.1 ${PROJECT_BINARY_DIR}/man/${program}.1 COPYONLY)
    ravlin_gzip(${PROJECT_BINARY_DIR}/man/${program}.1 ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
  endif()
endforeach()
set(ravlin_data "")
if(TARGET Generator)
  file(GLOB ravlin_images ${PROJECT_SOURCE_DIR}/designer/models/images/*.pfo)
  list(APPEND ravlin_data ${PROJECT_SOURCE_DIR}/designer/app/English.tra
    ${PROJECT_SOURCE_DIR}/designer/app/French.tra ${ravlin_images})
endif()
if(TARGET demo_data)
  foreach(f DemoK43.ecr DemoK43_eng.ecr DemoK54.ecr DemoK54_eng.ecr DemoK43.kvt)
    list(APPEND ravlin_data ${RAVLIN_BIN_DIR}/${f})
  endforeach()
endif()
if(ravlin_data)
  install(FILES ${ravlin_data} DESTINATION ${RAVLIN_DATA_INSTALL_DIR} COMPONENT runtime)
endif()
if(RAVLIN_QT)
  add_subdirectory(${PROJECT_SOURCE_DIR}/desktop ${PROJECT_BINARY_DIR}/desktop)
endif()

if(PROJECT_IS_TOP_LEVEL)
  include(${CMAKE_CURRENT_LIST_DIR}/RavlinPackage.cmake)
endif()
