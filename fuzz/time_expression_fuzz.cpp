// Property: the library's time-expression parser agrees with the C
// library's sscanf read with the same two patterns, on any text: the same
// milliseconds and the same printed message, byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "support/stdout_capture.h"
#include "support/time_expression_reference.h"
#include "ttml/time_expression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    static qeb_test::StdoutCapture printed;
    // Attribute values reach the parser as C strings: they end at a NUL.
    const std::string text(reinterpret_cast<const char *>(data), size);
    printed.take();
    const int64_t ms = qeb::ParseTimeExpression(text.c_str());
    const std::string message = printed.take();
    const qeb_test::TimeReading reference = qeb_test::referenceTimeExpression(text.c_str());
    QEB_FUZZ_CHECK(ms == reference.ms);
    QEB_FUZZ_CHECK(message == reference.message);
    return 0;
}
