# Sanitizer builds of the library and its whole test suite (clang):
#   -DQEB_SANITIZE=address-undefined   AddressSanitizer + UndefinedBehaviorSanitizer
#   -DQEB_SANITIZE=thread              ThreadSanitizer
# Any report stops the program (-fno-sanitize-recover=all), so a test run
# fails on the first finding. The flags go into CMAKE_*_FLAGS, which the
# shared object's link reads to drop -Wl,--no-undefined: the sanitizer
# runtimes live in the executable.
set(QEB_SANITIZE "" CACHE STRING "Sanitizer build: address-undefined, thread, or empty")
set_property(CACHE QEB_SANITIZE PROPERTY STRINGS "" address-undefined thread)
# The fuzz targets run under ASan + UBSan, and so must the library they link.
if(QEB_BUILD_FUZZ AND QEB_SANITIZE STREQUAL "")
  set(QEB_SANITIZE address-undefined CACHE STRING "" FORCE)
endif()

if(QEB_SANITIZE STREQUAL "address-undefined")
  set(QEB_SANITIZER_FLAGS "-fsanitize=address,undefined -fno-sanitize-recover=all")
elseif(QEB_SANITIZE STREQUAL "thread")
  set(QEB_SANITIZER_FLAGS "-fsanitize=thread")
elseif(NOT QEB_SANITIZE STREQUAL "")
  message(FATAL_ERROR "QEB_SANITIZE must be address-undefined, thread or empty, not '${QEB_SANITIZE}'")
endif()

if(QEB_SANITIZER_FLAGS)
  string(APPEND QEB_SANITIZER_FLAGS " -fno-omit-frame-pointer -g")
  foreach(kind C CXX EXE_LINKER SHARED_LINKER)
    string(APPEND CMAKE_${kind}_FLAGS " ${QEB_SANITIZER_FLAGS}")
  endforeach()
endif()
