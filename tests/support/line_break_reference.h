// The line-break rewrite read literally, for differential tests and fuzzing
// of the library's one-pass scan: find the first "<br/>" in the region (the
// first `length` bytes, ending early at a NUL), rewrite it if a byte of the
// piece follows it, then search again from the start of the region.
#ifndef QEB_TESTS_LINE_BREAK_REFERENCE_H
#define QEB_TESTS_LINE_BREAK_REFERENCE_H

#include <cstddef>
#include <cstdint>

namespace qeb_test {

void rewriteAsSearchedFromTheStart(uint8_t *piece, std::size_t length);

}  // namespace qeb_test

#endif
