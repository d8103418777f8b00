# Installs the build into a fresh temporary prefix and builds the C consumer
# against the installed copy, once through the CMake package and once
# through pkg-config, then runs both (under EMULATOR when cross-built).
#
# With the tool built (TOOL_BUILT), also that bin/subparse and its man page
# are installed and that the installed tool runs from the prefix, finding the
# installed library through its own run path.
#
# Inputs: BUILD_DIR PREFIX WORK_DIR LIBDIR INCLUDEDIR BINDIR MANDIR TOOL_BUILT
#   VERSION VERSION_MAJOR SOURCE_HEADER
#   CONSUMER_SOURCE CONSUMER_PROJECT C_COMPILER PKG_CONFIG READELF
#   TOOLCHAIN_FILE (empty natively) EMULATOR (empty natively)
#   CONSUMER_FLAGS (the sanitizer options of a sanitizer build, else empty)
#   CONSUMER_LINK_FLAGS (the same for a C link, else empty)
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}\n${output}")
  endif()
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(FATAL_ERROR "not installed as a file: ${path}")
  endif()
endfunction()

function(expect_link path target)
  if(NOT IS_SYMLINK "${path}")
    message(FATAL_ERROR "not installed as a link: ${path}")
  endif()
  file(READ_SYMLINK "${path}" actual)
  if(NOT actual STREQUAL target)
    message(FATAL_ERROR "${path} points to ${actual}, expected ${target}")
  endif()
endfunction()

# Programs linked against the library must record its SONAME, not the
# development link, or they break at the next minor release.
function(expect_needs_soname program)
  run(${READELF} -d "${program}")
  if(NOT run_output MATCHES "\\(NEEDED\\)[^\n]*\\[libqeb_subparse\\.so\\.${VERSION_MAJOR}\\]")
    message(FATAL_ERROR "${program} does not need libqeb_subparse.so.${VERSION_MAJOR}:\n${run_output}")
  endif()
endfunction()

function(run_consumer program)
  run(${EMULATOR} "${program}")
  if(NOT run_output MATCHES "C consumer: [0-9]+ cases under both names passed")
    message(FATAL_ERROR "${program} printed:\n${run_output}")
  endif()
endfunction()

string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
string(REPLACE "|" ";" CONSUMER_FLAGS "${CONSUMER_FLAGS}")
string(REPLACE ";" " " consumer_flags_string "${CONSUMER_FLAGS}")
string(REPLACE "|" ";" CONSUMER_LINK_FLAGS "${CONSUMER_LINK_FLAGS}")
string(REPLACE ";" " " consumer_link_flags_string "${CONSUMER_LINK_FLAGS}")
file(REMOVE_RECURSE "${PREFIX}" "${WORK_DIR}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}")

set(lib "${PREFIX}/${LIBDIR}")
expect_file("${PREFIX}/${INCLUDEDIR}/qeb_subparse.h")
file(SHA256 "${PREFIX}/${INCLUDEDIR}/qeb_subparse.h" installed_header)
file(SHA256 "${SOURCE_HEADER}" source_header)
if(NOT installed_header STREQUAL source_header)
  message(FATAL_ERROR "installed header differs from ${SOURCE_HEADER}")
endif()
expect_file("${lib}/libqeb_subparse.so.${VERSION}")
expect_link("${lib}/libqeb_subparse.so.${VERSION_MAJOR}" "libqeb_subparse.so.${VERSION}")
expect_link("${lib}/libqeb_subparse.so" "libqeb_subparse.so.${VERSION_MAJOR}")
foreach(package_file qeb_subparseConfig.cmake qeb_subparseConfigVersion.cmake qeb_subparseTargets.cmake)
  expect_file("${lib}/cmake/qeb_subparse/${package_file}")
endforeach()
expect_file("${lib}/pkgconfig/qeb_subparse.pc")

if(TOOL_BUILT)
  set(installed_tool "${PREFIX}/${BINDIR}/subparse")
  expect_file("${installed_tool}")
  expect_file("${PREFIX}/${MANDIR}/man1/subparse.1")
  expect_needs_soname("${installed_tool}")
  run(${READELF} -d "${installed_tool}")
  if(NOT run_output MATCHES "\\((RUNPATH|RPATH)\\)[^\n]*\\[\\$ORIGIN/")
    message(FATAL_ERROR "${installed_tool} has no run path relative to its folder:\n${run_output}")
  endif()
  # Without LD_LIBRARY_PATH, so only the run path can find the library.
  unset(ENV{LD_LIBRARY_PATH})
  run(${EMULATOR} "${installed_tool}" --version)
  if(NOT run_output STREQUAL "subparse ${VERSION}\n")
    message(FATAL_ERROR "${installed_tool} --version printed:\n${run_output}")
  endif()
endif()

# The CMake package.
math(EXPR previous_major "${VERSION_MAJOR} - 1")
math(EXPR next_major "${VERSION_MAJOR} + 1")
set(toolchain_argument "")
if(TOOLCHAIN_FILE)
  set(toolchain_argument "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
endif()
run(${CMAKE_COMMAND} -S "${CONSUMER_PROJECT}" -B "${WORK_DIR}/cmake-consumer" ${toolchain_argument}
  "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_C_FLAGS=${consumer_flags_string}"
  "-DCMAKE_EXE_LINKER_FLAGS=${consumer_link_flags_string}" "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCONSUMER_SOURCE=${CONSUMER_SOURCE}"
  "-DEXPECTED_VERSION=${VERSION}" "-DPREVIOUS_MAJOR_VERSION=${previous_major}.0" "-DNEXT_MAJOR_VERSION=${next_major}.0")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/cmake-consumer")
expect_needs_soname("${WORK_DIR}/cmake-consumer/consumer")
run_consumer("${WORK_DIR}/cmake-consumer/consumer")

# pkg-config, looking only into the temporary prefix.
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config not found (scripts/build.sh installs it)")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${lib}/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
run(${PKG_CONFIG} --modversion qeb_subparse)
string(STRIP "${run_output}" pc_version)
if(NOT pc_version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config version ${pc_version}, expected ${VERSION}")
endif()
foreach(variable libdir includedir)
  run(${PKG_CONFIG} --variable=${variable} qeb_subparse)
  string(STRIP "${run_output}" pc_${variable})
  file(REAL_PATH "${pc_${variable}}" pc_${variable})
endforeach()
file(REAL_PATH "${lib}" real_lib)
file(REAL_PATH "${PREFIX}/${INCLUDEDIR}" real_include)
if(NOT pc_libdir STREQUAL real_lib OR NOT pc_includedir STREQUAL real_include)
  message(FATAL_ERROR "pkg-config gives libdir ${pc_libdir} and includedir ${pc_includedir},"
    " expected ${real_lib} and ${real_include}")
endif()
run(${PKG_CONFIG} --cflags --libs qeb_subparse)
separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
set(pkg_consumer "${WORK_DIR}/pkg-config-consumer")
run(${C_COMPILER} -std=c99 -Wall -Wextra -pedantic -Werror ${CONSUMER_LINK_FLAGS} "${CONSUMER_SOURCE}" ${pc_flags}
  "-Wl,-rpath,${pc_libdir}" -o "${pkg_consumer}")
expect_needs_soname("${pkg_consumer}")
run_consumer("${pkg_consumer}")
message(STATUS "installed into ${PREFIX}; CMake package and pkg-config consumers built and ran")
