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

#include "ttml/pending_messages.h"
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

// Out of line, so that the clock time's sum stays inlined where it is read.
__attribute__((noinline, cold)) void addFrameOutOfRange(int frames, PendingMessages &messages) {
    messages.addText(msg::kFrameOutOfRangeStart);
    messages.addDecimal(frames);
    messages.addText(msg::kFrameOutOfRangeClose);
}

int64_t clockTimeMs(int hours, int minutes, int seconds, int frames, PendingMessages &messages) {
    if (frames > kFramesPerSecond) addFrameOutOfRange(frames, messages);
    // Two characters per field keep every term far inside 32 bits.
    const int32_t ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + (frames * 1000) / kFramesPerSecond;
    return ms;
}

// "%2d.%1ds": the trailing 's' never changes the count, so only the two
// numbers are read.
int64_t offsetTimeMs(const char *text, PendingMessages &messages) {
    static const int kWidths[] = {2, 1};
    int fields[2] = {0, 0};
    if (scanFields(text, '.', kWidths, 2, fields) != 2) {
        messages.addText(msg::kBadOffsetTime);
        return -1;
    }
    return static_cast<int64_t>(fields[0] * 1000 + fields[1] * 100);
}

// The clock scan read `fields` (kEndOfInput, 0, 2 or 3) numbers.
int64_t refusedClockTime(int fields, PendingMessages &messages) {
    switch (fields) {
        case kEndOfInput: messages.addText(msg::kBadClockTimeEndOfInput); break;
        case 0: messages.addText(msg::kBadClockTimeNone); break;
        case 2: messages.addText(msg::kBadClockTimeTwo); break;
        default: messages.addText(msg::kBadClockTimeThree); break;
    }
    return -1;
}

int64_t scannedTimeMs(const char *text, PendingMessages &messages) {
    static const int kWidths[] = {2, 2, 2, 2};
    int clock[4] = {0, 0, 0, 0};
    const int fields = scanFields(text, ':', kWidths, 4, clock);
    if (fields == 4) return clockTimeMs(clock[0], clock[1], clock[2], clock[3], messages);
    if (fields == 1) return offsetTimeMs(text, messages);
    return refusedClockTime(fields, messages);
}

constexpr int kNoDigit = -1;

// The digit at `text`, or kNoDigit.
int digitAt(const char *text) {
    const unsigned digit = static_cast<unsigned char>(*text) - static_cast<unsigned>('0');
    return digit <= 9 ? static_cast<int>(digit) : kNoDigit;
}

// The two digits at `text` as a number, or kNoDigit. The second byte is
// read only after a digit, so never past the NUL.
int twoDigitsAt(const char *text) {
    const int tens = digitAt(text);
    if (tens == kNoDigit) return kNoDigit;
    const int ones = digitAt(text + 1);
    return ones == kNoDigit ? kNoDigit : tens * 10 + ones;
}

// Text starting "dd:": clock fields of two digits each, read where they
// stand. The general scan reads them the same way and stops where they do
// when a colon is missing; any other field is left to it.
int64_t plainClockTimeMs(const char *text, int hours, PendingMessages &messages) {
    const int minutes = twoDigitsAt(text + 3);
    if (minutes == kNoDigit) return scannedTimeMs(text, messages);
    if (text[5] != ':') return refusedClockTime(2, messages);
    const int seconds = twoDigitsAt(text + 6);
    if (seconds == kNoDigit) return scannedTimeMs(text, messages);
    if (text[8] != ':') return refusedClockTime(3, messages);
    const int frames = twoDigitsAt(text + 9);
    if (frames == kNoDigit) return scannedTimeMs(text, messages);
    return clockTimeMs(hours, minutes, seconds, frames, messages);
}

// Text starting "dd.d" or "d.d", seconds and tenths, else the general scan.
int64_t plainOffsetTimeMs(const char *text, int seconds, int secondsDigits, PendingMessages &messages) {
    if (text[secondsDigits] != '.') return scannedTimeMs(text, messages);
    const int tenths = digitAt(text + secondsDigits + 1);
    if (tenths == kNoDigit) return scannedTimeMs(text, messages);
    return static_cast<int64_t>(seconds * 1000 + tenths * 100);
}

}  // namespace

int64_t ParseTimeExpression(const char *text, PendingMessages &messages) {
    const int first = twoDigitsAt(text);
    if (first != kNoDigit) {
        return text[2] == ':' ? plainClockTimeMs(text, first, messages) : plainOffsetTimeMs(text, first, 2, messages);
    }
    const int digit = digitAt(text);
    return digit == kNoDigit ? scannedTimeMs(text, messages) : plainOffsetTimeMs(text, digit, 1, messages);
}

int64_t ParseTimeExpression(const char *text) {
    PendingMessages messages;
    return ParseTimeExpression(text, messages);
}

}  // namespace qeb
