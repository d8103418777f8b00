// The markup is skipped where TinyXML ends it (player/markup_scan.h): only
// text and the quoted values of tags hold references TinyXML decodes.
#include "model/references.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>

#include "player/markup_scan.h"
#include "text/utf8.h"

namespace subparse {
namespace {

bool asciiCaseEqual(const std::string &bytes, std::size_t at, const char *text) {
    const std::size_t length = std::strlen(text);
    if (bytes.size() - at < length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(bytes[at + i])) != text[i]) return false;
    return true;
}

// The declaration read as TinyXML reads it.
bool declarationNamesUtf8(const char *at) {
    TiXmlDeclaration declaration;
    return declaration.Parse(at, nullptr, TIXML_ENCODING_UNKNOWN) != nullptr &&
           (*declaration.Encoding() == '\0' || namesUtf8(declaration.Encoding()));
}

// The character a numeric reference at bytes[at] ("&#") names, and the
// reference's length; 0 when it is no reference TinyXML would decode to a
// character XML allows.
uint32_t referencedCharacter(const std::string &bytes, std::size_t at, std::size_t *length) {
    const bool hex = at + 2 < bytes.size() && bytes[at + 2] == 'x';
    std::size_t digits = at + (hex ? 3 : 2);
    uint32_t character = 0;
    const std::size_t first = digits;
    for (; digits < bytes.size() && bytes[digits] != ';'; ++digits) {
        const int c = static_cast<unsigned char>(bytes[digits]);
        const int value = std::isdigit(c) ? c - '0' : hex && std::isxdigit(c) ? std::tolower(c) - 'a' + 10 : -1;
        if (value < 0) return 0;
        character = character * (hex ? 16 : 10) + static_cast<uint32_t>(value);
        if (character > 0x10FFFF) return 0;
    }
    if (digits == first || digits == bytes.size()) return 0;
    const bool allowed = (character >= 0x80 && character < 0xD800) || (character >= 0xE000 && character < 0xFFFE) ||
                         (character >= 0x10000 && character <= 0x10FFFF);
    if (!allowed) return 0;
    *length = digits + 1 - at;
    return character;
}

// Copies bytes[from, to) with its references written as characters.
void appendDecoded(const std::string &bytes, std::size_t from, std::size_t to, std::string *out) {
    while (from < to) {
        const std::size_t reference = bytes.find("&#", from);
        if (reference == std::string::npos || reference >= to) break;
        std::size_t length = 0;
        const uint32_t character = referencedCharacter(bytes, reference, &length);
        if (character == 0 || reference + length > to) {
            out->append(bytes, from, reference + 2 - from);
            from = reference + 2;
            continue;
        }
        out->append(bytes, from, reference - from);
        appendCodePointAsUtf8(character, out);
        from = reference + length;
    }
    out->append(bytes, from, to - from);
}

// Copies the tag bytes[from, to) with the references in its quoted values
// written as characters.
void appendTagDecoded(const std::string &bytes, std::size_t from, std::size_t to, std::string *out) {
    char quote = 0;
    std::size_t copied = from;
    for (std::size_t at = from + 1; at < to; ++at) {
        const char c = bytes[at];
        if (quote != 0 && c == quote) {
            appendDecoded(bytes, copied, at, out);
            copied = at;
            quote = 0;
        } else if (quote == 0 && (c == '"' || c == '\'')) {
            out->append(bytes, copied, at + 1 - copied);
            copied = at + 1;
            quote = c;
        }
    }
    if (quote != 0) appendDecoded(bytes, copied, to, out);
    else out->append(bytes, copied, to - copied);
}

}  // namespace

bool referencesReadAsUtf8(const std::string &bytes) {
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
    // The library's text ends at the first NUL, as c_str() ends it here.
    const char *text = bytes.c_str();
    for (const char *at = text; *at != '\0';) {
        if (std::isspace(static_cast<unsigned char>(*at))) {
            ++at;
            continue;
        }
        if (*at != '<') return false;
        if (asciiCaseEqual(bytes, static_cast<std::size_t>(at - text), "<?xml")) return declarationNamesUtf8(at);
        const MarkupNode node = markupNodeAt(at);
        if (node.kind != MarkupKind::Other) return false;  // the first element
        at = node.end;
    }
    return false;
}

bool decodeReferences(const std::string &bytes, std::string *characters) {
    if (bytes.find("&#") == std::string::npos || referencesReadAsUtf8(bytes)) return false;
    std::string out;
    out.reserve(bytes.size());
    const char *text = bytes.c_str();
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t open = bytes.find('<', at);
        appendDecoded(bytes, at, open == std::string::npos ? bytes.size() : open, &out);
        if (open == std::string::npos) break;
        // A NUL ends markupNodeAt's text: past it, the bytes go on as text.
        const MarkupNode node = markupNodeAt(text + open);
        const std::size_t end = std::max(static_cast<std::size_t>(node.end - text), open + 1);
        if (node.kind == MarkupKind::Other) out.append(bytes, open, end - open);
        else appendTagDecoded(bytes, open, end, &out);
        at = end;
    }
    if (out == bytes) return false;
    *characters = std::move(out);
    return true;
}

std::string referencesAsCharacters(const std::string &bytes) {
    std::string characters;
    if (decodeReferences(bytes, &characters)) return characters;
    return bytes;
}

bool namesUtf8(std::string encoding) {
    for (char &c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return encoding == "utf-8" || encoding == "utf8";
}

}  // namespace subparse
