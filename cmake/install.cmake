# Install rules for integrators: the header, the shared object with its
# SONAME links, a CMake package (find_package(qeb_subparse) gives
# qeb_subparse::qeb_subparse) and a pkg-config file. Both package files
# locate the prefix from where they were installed, so any --prefix works.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

target_include_directories(qeb_subparse PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS qeb_subparse EXPORT qeb_subparseTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/qeb_subparse.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(QEB_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qeb_subparse)
install(EXPORT qeb_subparseTargets NAMESPACE qeb_subparse:: DESTINATION ${QEB_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/qeb_subparseConfig.cmake.in
  ${PROJECT_BINARY_DIR}/qeb_subparseConfig.cmake INSTALL_DESTINATION ${QEB_PACKAGE_DIR})
# A new major version is a new SONAME, so only the same major is compatible.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qeb_subparseConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qeb_subparseConfig.cmake
  ${PROJECT_BINARY_DIR}/qeb_subparseConfigVersion.cmake DESTINATION ${QEB_PACKAGE_DIR})

# pkg-config paths relative to the .pc file's own folder (${pcfiledir}).
file(RELATIVE_PATH QEB_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" QEB_PC_PREFIX "${QEB_PC_PREFIX}")
set(QEB_PC_PREFIX "\${pcfiledir}/${QEB_PC_PREFIX}")
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(QEB_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(QEB_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/qeb_subparse.pc.in ${PROJECT_BINARY_DIR}/qeb_subparse.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qeb_subparse.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
