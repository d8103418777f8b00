// Time expressions: clock time with frames at 30 per second, or offset time
// in seconds with one decimal. The scan patterns are part of the contract:
// their quirks (two characters per field, a sign counting as one, anything
// after the last field ignored) decide which values a document may use.
//
// The patterns are read by hand, exactly as sscanf reads "%2d:%2d:%2d:%2d"
// and "%2d.%1ds" (tests/time_expression_test.cpp compares the two over every
// short input): sscanf was 17 % of a read cycle's instructions, the scan
// below is under 1 % (bench/README.md). What documents hold, one or two
// digits of seconds before the tenths, or clock fields of two digits each
// (also when there are fewer than four, as in "00:01:23.450"), is read
// first by fixed-position tests; any other text goes to the general scan,
// which reads those shapes to the same values and messages.
#include "ttml/time_expression.h"

#include <cstdio>

#include "ttml/ttml_messages.h"

namespace qeb {
namespace {

constexpr int kFramesPerSecond = 30;

// What a scan returns when the text ends before its first conversion.
constexpr int kEndOfInput = -1;

// isspace() of the C locale, which the library never changes.
bool isScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

enum class Conversion { kRead, kEndOfInput, kMismatch };

// One "%Nd": white space skipped, then an optional sign and digits, the sign
// counting toward `width`. A sign without a digit is a mismatch.
Conversion scanNumber(const char *&cursor, int width, int *value) {
    while (isScanSpace(*cursor)) ++cursor;
    if (*cursor == '\0') return Conversion::kEndOfInput;
    const bool negative = *cursor == '-';
    if (*cursor == '+' || negative) {
        ++cursor;
        --width;
    }
    int number = 0;
    int digits = 0;
    for (; width > 0 && *cursor >= '0' && *cursor <= '9'; --width, ++digits) number = number * 10 + (*cursor++ - '0');
    if (digits == 0) return Conversion::kMismatch;
    *value = negative ? -number : number;
    return Conversion::kRead;
}

// Numbers of `widths` separated by `separator`, as sscanf counts them: the
// conversions done, or kEndOfInput when the text ends before the first.
int scanFields(const char *text, char separator, const int *widths, int fieldCount, int *values) {
    const char *cursor = text;
    for (int field = 0; field < fieldCount; ++field) {
        if (field > 0) {
            if (*cursor != separator) return field;
            ++cursor;
        }
        const Conversion conversion = scanNumber(cursor, widths[field], &values[field]);
        if (conversion == Conversion::kEndOfInput) return field == 0 ? kEndOfInput : field;
        if (conversion == Conversion::kMismatch) return field;
    }
    return fieldCount;
}

int64_t clockTimeMs(int hours, int minutes, int seconds, int frames) {
    if (frames > kFramesPerSecond) std::printf(msg::kFrameOutOfRange, frames);
    // Two characters per field keep every term far inside 32 bits.
    const int32_t ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + (frames * 1000) / kFramesPerSecond;
    return ms;
}

// "%2d.%1ds": the trailing 's' never changes the count, so only the two
// numbers are read.
int64_t offsetTimeMs(const char *text) {
    static const int kWidths[] = {2, 1};
    int fields[2] = {0, 0};
    if (scanFields(text, '.', kWidths, 2, fields) != 2) {
        std::fputs(msg::kBadOffsetTime, stdout);
        return -1;
    }
    return static_cast<int64_t>(fields[0] * 1000 + fields[1] * 100);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
int digitAt(const char *text, int at) { return text[at] - '0'; }
int twoDigitsAt(const char *text, int at) { return digitAt(text, at) * 10 + digitAt(text, at + 1); }

// Clock fields of two digits each, read where they stand: how many the
// general scan would read (1 to 4), or kNotPlain for any other text, which
// is left to it. Each test stops at the first byte that differs, so none
// reads past the NUL.
constexpr int kNotPlain = -2;
int plainClockFields(const char *text, int *clock) {
    constexpr int kFields = 4;
    for (int field = 0; field < kFields; ++field) {
        const char *digits = text + 3 * field;
        if (!isDigit(digits[0]) || !isDigit(digits[1])) return kNotPlain;
        clock[field] = twoDigitsAt(digits, 0);
        if (field + 1 < kFields && digits[2] != ':') return field + 1;
    }
    return kFields;
}

// "d.d" or "dd.d" at the start of `t`: the offset time in milliseconds, or -1.
int64_t plainOffsetTimeMs(const char *t) {
    if (!isDigit(t[0])) return -1;
    const int secondsDigits = isDigit(t[1]) ? 2 : 1;
    if (t[secondsDigits] != '.' || !isDigit(t[secondsDigits + 1])) return -1;
    const int seconds = secondsDigits == 2 ? twoDigitsAt(t, 0) : digitAt(t, 0);
    return static_cast<int64_t>(seconds * 1000 + digitAt(t, secondsDigits + 1) * 100);
}

// The clock scan read `fields` (kEndOfInput, 0, 2 or 3) numbers.
void printBadClockTime(int fields) {
    static const char *const kByFields[] = {msg::kBadClockTimeEndOfInput, msg::kBadClockTimeNone, nullptr,
                                            msg::kBadClockTimeTwo, msg::kBadClockTimeThree};
    std::fputs(kByFields[fields - kEndOfInput], stdout);
}

}  // namespace

int64_t ParseTimeExpression(const char *text) {
    const int64_t plainOffsetMs = plainOffsetTimeMs(text);
    if (plainOffsetMs >= 0) return plainOffsetMs;
    int clock[4] = {0, 0, 0, 0};
    int fields = plainClockFields(text, clock);
    if (fields == kNotPlain) {
        static const int kWidths[] = {2, 2, 2, 2};
        fields = scanFields(text, ':', kWidths, 4, clock);
    }
    if (fields == 4) return clockTimeMs(clock[0], clock[1], clock[2], clock[3]);
    if (fields == 1) return offsetTimeMs(text);
    printBadClockTime(fields);
    return -1;
}

}  // namespace qeb
