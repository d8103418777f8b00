/*
 * Tries the clock pattern first and falls back to the offset pattern only when exactly one field
 * matched, as the dot in "12.5s" stops the first scan.
 */
#include "support/time_expression_reference.h"

#include <cstdio>

namespace qeb_test {

TimeReading referenceTimeExpression(const char *text) {
    int h = 0, m = 0, s = 0, f = 0;
    const int fields = std::sscanf(text, "%2d:%2d:%2d:%2d", &h, &m, &s, &f);
    char message[64];
    if (fields == 4) {
        std::string printed;
        if (f > 30) {
            std::snprintf(message, sizeof message, "ms error check it:%d!", f);
            printed = message;
        }
        const int32_t ms = ((h * 60 + m) * 60 + s) * 1000 + (f * 1000) / 30;
        return {ms, printed};
    }
    if (fields == 1) {
        int seconds = 0, tenths = 0;
        // The count ignores the trailing s, so "2.0" gives 2000; "1.25s" gives 1200, its second
        // decimal unread.
        if (std::sscanf(text, "%2d.%1ds", &seconds, &tenths) == 2) return {seconds * 1000 + tenths * 100, ""};
        return {-1, "time format not correct!"};
    }
    std::snprintf(message, sizeof message, "time format not correct:%d!", fields);
    return {-1, message};
}

}  // namespace qeb_test
