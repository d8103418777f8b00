// Time expressions: clock time with frames at 30 per second, or offset time
// in seconds with one decimal. The scan patterns are part of the contract:
// their quirks (two characters per field, a sign counting as one, anything
// after the last field ignored) decide which values a document may use.
#include "ttml/time_expression.h"

#include <cstdio>

#include "ttml/ttml_messages.h"

namespace qeb {
namespace {

constexpr int kFramesPerSecond = 30;

int64_t clockTimeMs(int hours, int minutes, int seconds, int frames) {
    if (frames > kFramesPerSecond) std::printf(msg::kFrameOutOfRange, frames);
    // Two characters per field keep every term far inside 32 bits.
    const int32_t ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + (frames * 1000) / kFramesPerSecond;
    return ms;
}

int64_t offsetTimeMs(const char *text) {
    int seconds = 0;
    int tenths = 0;
    if (std::sscanf(text, "%2d.%1ds", &seconds, &tenths) != 2) {
        std::printf("%s", msg::kBadOffsetTime);
        return -1;
    }
    return static_cast<int64_t>(seconds * 1000 + tenths * 100);
}

}  // namespace

int64_t ParseTimeExpression(const char *text) {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    const int fields = std::sscanf(text, "%2d:%2d:%2d:%2d", &hours, &minutes, &seconds, &frames);
    if (fields == 4) return clockTimeMs(hours, minutes, seconds, frames);
    if (fields == 1) return offsetTimeMs(text);
    std::printf(msg::kBadClockTime, fields);
    return -1;
}

}  // namespace qeb
