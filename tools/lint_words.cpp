/*
 * Text helpers that measure in bytes but step by whole UTF-8 characters. characterLength supplies
 * the steps for both cutAtCharacter and textAround, and attributeText quotes through quotedText.
 */
#include "lint_words.h"

#include "cue_formats.h"

namespace subparse {
namespace {

constexpr std::size_t kContextBytes = 10;

// The length of the valid UTF-8 sequence at text[at], or 1 for a byte that
// does not start one.
std::size_t characterLength(const std::string &text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 cannot start a character; they count
    // as 1 so that callers still move forward.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                     : lead >= 0xF0 && lead <= 0xF4     ? 4
                                                                        : 1;
    // A sequence cut off by the end of the text counts bytewise, which also keeps the loop below
    // in bounds.
    if (at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

// With maxBytes 2, an "a" followed by a two-byte character gives just "a", since the next step
// would end at 3.
std::string cutAtCharacter(const std::string &text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + characterLength(text, end);
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

// The limit applies to the bytes before escaping, so escapes, dots and quotes can make the result
// longer.
std::string quotedText(const std::string &text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return "\"" + displayText(text, true) + "\"";
    return "\"" + displayText(cutAtCharacter(text, maxBytes), true) + "...\"";
}

std::string attributeText(const std::string &name, const std::string &value) {
    return displayText(name, false) + "=" + quotedText(value);
}

std::size_t firstDifference(const std::string &a, const std::string &b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

std::string textAround(const std::string &text, std::size_t offset) {
    // Also keeps the unsigned subtraction below from wrapping. For offset 25 the start is the
    // first character boundary at or after byte 15. The offset must lie within the text, as
    // firstDifference's result does for either of its arguments.
    if (offset <= kContextBytes) return text;
    std::size_t start = 0;
    while (start < offset - kContextBytes) start += characterLength(text, start);
    return "..." + text.substr(start);
}

std::string localName(const std::string &name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

}  // namespace subparse
