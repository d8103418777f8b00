// The reference reading of a time expression, written with the C library's
// sscanf and the two scan patterns, for differential tests and fuzzing of
// the library's own scanner. Returns the value and the message the library
// must print for it (instead of printing it).
#ifndef QEB_TESTS_TIME_EXPRESSION_REFERENCE_H
#define QEB_TESTS_TIME_EXPRESSION_REFERENCE_H

#include <cstdint>
#include <string>

namespace qeb_test {

struct TimeReading {
    int64_t ms;
    std::string message;
};

TimeReading referenceTimeExpression(const char *text);

}  // namespace qeb_test

#endif
