// Counts element nesting the way TinyXML 2.6.2 will build it, without
// building anything. Each construct is skipped exactly as far as TinyXML
// reads it: skipping further could hide start tags TinyXML then nests,
// skipping less could only make this count too deep. Where TinyXML stops at
// a syntax error, so does the count: nothing behind that point is parsed.
#include "ttml/nesting_depth.h"

#include <strings.h>

#include <cctype>
#include <cstring>

namespace qeb {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// TinyXML takes '_', ASCII letters and every byte from 127 up as the start
// of an element name.
bool startsElementName(char c) {
    return isAsciiLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 127;
}
bool continuesName(char c) {
    return startsElementName(c) || isDigit(c) || c == '-' || c == '.' || c == ':';
}

// TinyXML's white space, in the same locale TinyXML reads it in.
bool isTinyXmlSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }

// The three byte order marks TinyXML passes over as white space when it
// reads UTF-8.
bool isByteOrderMark(const char *p) {
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)));
}

// Between top-level nodes TinyXML takes white space and nodes only: any
// other byte ends its parse, and the count ends with it. Any other 0xEF
// byte goes on counting: which marks TinyXML skips depends on the encoding
// it settled on, and counting on can only count too deep.
bool nextTopLevelNode(const char **p) {
    const char *q = *p;
    for (;;) {
        if (isByteOrderMark(q)) {
            q += 3;
        } else if (isTinyXmlSpace(*q)) {
            ++q;
        } else {
            break;
        }
    }
    *p = q;
    return *q == '<' || static_cast<unsigned char>(*q) == 0xEF;
}

bool startsWith(const char *p, const char *prefix) { return std::strncmp(p, prefix, std::strlen(prefix)) == 0; }

const char *skipSpace(const char *p) {
    while (isSpace(*p)) ++p;
    return p;
}

// Past the first occurrence of terminator, or null at the end of the text.
const char *pastTerminator(const char *p, const char *terminator) {
    const char *found = std::strstr(p, terminator);
    return found != nullptr ? found + std::strlen(terminator) : nullptr;
}

// An attribute of the XML declaration, read as TinyXML reads it: name, '=',
// then a quoted value or one ending at white space, '/' or '>'.
const char *pastDeclarationAttribute(const char *p) {
    while (continuesName(*p)) ++p;
    p = skipSpace(p);
    if (*p != '=') return nullptr;
    p = skipSpace(p + 1);
    if (*p == '"' || *p == '\'') {
        const char *closing = std::strchr(p + 1, *p);
        return closing != nullptr ? closing + 1 : nullptr;
    }
    while (*p != '\0' && !isSpace(*p) && *p != '/' && *p != '>') {
        if (*p == '"' || *p == '\'') return nullptr;
        ++p;
    }
    return p;
}

// "<?xml": quotes count only in the three attributes TinyXML reads there;
// anything else is passed over up to white space or '>'.
const char *pastDeclaration(const char *p) {
    p += 5;
    while (*p != '\0') {
        if (*p == '>') return p + 1;
        p = skipSpace(p);
        if (strncasecmp(p, "version", 7) == 0 || strncasecmp(p, "encoding", 8) == 0 ||
            strncasecmp(p, "standalone", 10) == 0) {
            p = pastDeclarationAttribute(p);
            if (p == nullptr) return nullptr;
        } else {
            while (*p != '\0' && *p != '>' && !isSpace(*p)) ++p;
        }
    }
    return nullptr;
}

// Bytes that end a run inside a start tag: quotes, '>' and the text's end.
// A table and a plain loop beat the C library's span functions on tags this
// short, which rebuild their own table on every call.
struct TagStops {
    bool stops[256] = {};
    constexpr TagStops() : stops() {
        stops[0] = true;
        stops[static_cast<unsigned char>('"')] = true;
        stops[static_cast<unsigned char>('\'')] = true;
        stops[static_cast<unsigned char>('>')] = true;
    }
};
constexpr TagStops kTagStops;

// A start tag from its name on: quoted values may hold '>' and "/>". Sets
// *selfClosing for "/>". A quoted value ends in its quote, so a '/' right
// before the '>' is always outside quotes.
const char *pastStartTag(const char *p, bool *selfClosing) {
    for (;;) {
        while (!kTagStops.stops[static_cast<unsigned char>(*p)]) ++p;
        const char stop = *p;
        if (stop == '\0') return nullptr;
        if (stop == '>') {
            *selfClosing = p[-1] == '/';
            return p + 1;
        }
        ++p;
        while (*p != stop && *p != '\0') ++p;
        if (*p == '\0') return nullptr;
        ++p;
    }
}

}  // namespace

bool nestingWithinBound(const char *text) { return nestingWithin(text, kMaxElementDepth); }

bool nestingWithin(const char *text, std::size_t bound) {
    std::size_t depth = 0;
    const char *p = text;
    while (p != nullptr) {
        if (depth == 0 && !nextTopLevelNode(&p)) break;
        p = std::strchr(p, '<');
        if (p == nullptr) break;
        if (startsElementName(p[1])) {
            bool selfClosing = false;
            p = pastStartTag(p + 1, &selfClosing);
            // An empty element still sits one level below its parent.
            if (p != nullptr && depth + 1 > bound) return false;
            if (!selfClosing) ++depth;
        } else if (p[1] == '/') {
            if (depth > 0) --depth;
            p += 2;
            while (*p != '>' && *p != '\0') ++p;  // end tags are short: no call
            p = *p == '>' ? p + 1 : nullptr;
        } else if (startsWith(p, "<!--")) {
            p = pastTerminator(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = pastTerminator(p + 9, "]]>");
        } else if (strncasecmp(p, "<?xml", 5) == 0) {
            p = pastDeclaration(p);
        } else {
            // DOCTYPE, other "<!" and "<?" nodes and stray '<' end at the first '>'.
            p = pastTerminator(p + 1, ">");
        }
    }
    return true;
}

}  // namespace qeb
