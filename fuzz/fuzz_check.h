// What the fuzz targets share: a property check that stops the run with the
// failing condition, and the library's standard output kept for inspection
// instead of filling the fuzzer's console.
#ifndef QEB_FUZZ_FUZZ_CHECK_H
#define QEB_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>
#include <string>

#define QEB_FUZZ_CHECK(condition)                                                               \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace qeb_fuzz {

// Points standard output at a scratch file once; take() returns and clears
// what was printed since the last take().
class PrintedOutput {
public:
    PrintedOutput();
    std::string take();

private:
    std::FILE *sink_ = nullptr;
};

}  // namespace qeb_fuzz

#endif
