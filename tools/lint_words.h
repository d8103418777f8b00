// Small text helpers of lint's messages: quoting, cutting long texts only
// between UTF-8 characters, and names without their prefix.
#ifndef QEB_TOOLS_LINT_WORDS_H
#define QEB_TOOLS_LINT_WORDS_H

#include <cstddef>
#include <string>

namespace subparse {

// Texts quoted in a message are cut after this many bytes.
constexpr std::size_t kShownTextBytes = 40;

// The first bytes of text, at most maxBytes, never ending inside a UTF-8
// character (a byte that is not part of valid UTF-8 counts as one).
std::string cutAtCharacter(const std::string &text, std::size_t maxBytes);

// "text" on one line with escapes (displayText), cut at maxBytes with "..."
// added when it was longer.
std::string quotedText(const std::string &text, std::size_t maxBytes = std::string::npos);

// The byte offset where a and b first differ (the shorter's size if one
// begins the other).
std::size_t firstDifference(const std::string &a, const std::string &b);

// The text from a few characters before offset on, so that a difference
// deep inside a long text shows in a cut message.
std::string textAround(const std::string &text, std::size_t offset);

// name="value" for a message, the value quoted as quotedText does.
std::string attributeText(const std::string &name, const std::string &value);

// "span" for "tt:span".
std::string localName(const std::string &name);

}  // namespace subparse

#endif
