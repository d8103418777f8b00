// The fuzz targets' property check: it stops the run with the failing
// condition. (Standard output is kept off the fuzzer's console by
// support/stdout_capture.h.)
#ifndef QEB_FUZZ_FUZZ_CHECK_H
#define QEB_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define QEB_FUZZ_CHECK(condition)                                                               \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

#endif
