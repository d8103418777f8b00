// Counts element nesting the way TinyXML 2.6.2 will build it, without
// building anything. Each construct is skipped exactly as far as TinyXML
// reads it: skipping further could hide start tags TinyXML then nests,
// skipping less could show end tags TinyXML never sees. That includes the
// encoding TinyXML settles on: reading UTF-8 it steps over a lead byte and
// the bytes its table says follow, in text and quoted values, whatever they
// are. Where TinyXML stops, so does the count: nothing behind is parsed.
#include "ttml/nesting_depth.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "common/vector_scans.h"

#if defined(QEB_SSE2_SCANS)
#include <emmintrin.h>
#endif

namespace qeb {
namespace {

// TinyXML's white space, in the same locale TinyXML reads it in.
bool isTinyXmlSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }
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

// The three byte order marks TinyXML passes over as white space in UTF-8.
bool isByteOrderMark(const char *p) {
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)));
}

bool startsWith(const char *p, const char *prefix) { return std::strncmp(p, prefix, std::strlen(prefix)) == 0; }

// TinyXML's own case-blind keyword test. Its lower-casing depends on the
// locale and on whether char is signed (it is not on ARM), so only the
// same function gives the same answer for every byte.
struct TinyXmlRules : TiXmlBase {
    using TiXmlBase::StringEqual;
};

bool startsWithKeyword(const char *p, const char *keyword, bool utf8) {
    // StringEqual asserts on an empty text.
    return *p != '\0' &&
           TinyXmlRules::StringEqual(p, keyword, true, utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_UNKNOWN);
}

// Past the first occurrence of terminator, or null at the end of the text.
const char *pastTerminator(const char *p, const char *terminator) {
    const char *found = std::strstr(p, terminator);
    return found != nullptr ? found + std::strlen(terminator) : nullptr;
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

// Bytes where a run of TinyXML's character reading needs a look: the byte
// sought ('<' in text, the quote in a value), the text's end, '&', and in
// UTF-8 every lead byte. One table per byte sought and encoding.
struct CharacterStops {
    bool stops[2][3][256] = {};
    constexpr CharacterStops() : stops() {
        const char sought[3] = {'<', '"', '\''};
        for (int utf8 = 0; utf8 < 2; ++utf8) {
            for (int kind = 0; kind < 3; ++kind) {
                bool *table = stops[utf8][kind];
                table[0] = true;
                table[static_cast<unsigned char>('&')] = true;
                table[static_cast<unsigned char>(sought[kind])] = true;
                // The lead bytes of TinyXML's table: 0xC2 to 0xF4.
                for (int byte = 0xC2; utf8 == 1 && byte <= 0xF4; ++byte) table[byte] = true;
            }
        }
    }
    template <char kSought>
    const bool *forReading(bool utf8) const {
        return stops[utf8 ? 1 : 0][kSought == '<' ? 0 : kSought == '"' ? 1 : 2];
    }
};
constexpr CharacterStops kCharacterStops;

#if !defined(QEB_SSE2_SCANS)
// Whether any of the eight bytes at p is the byte sought, '&' or NUL or,
// reading UTF-8, has its high bit set (a lead byte may be among them).
bool wordHasStop(const char *p, char sought, bool utf8) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    auto hasZeroByte = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
    return hasZeroByte(word) || hasZeroByte(word ^ (kOnes * static_cast<unsigned char>(sought))) ||
           hasZeroByte(word ^ (kOnes * static_cast<unsigned char>('&'))) || (utf8 && (word & kHighs) != 0);
}
#endif

#if defined(QEB_SSE2_SCANS)
// Vector steps that pass over runs holding nothing to look at, 16 bytes a
// step while the step's bytes lie before `end` (the text's NUL, so none of
// them is NUL); they stop at the first byte that may need a look, or where
// fewer bytes remain. Markup runs are short: one step usually reaches the
// byte sought, where a byte loop takes a table look-up per byte.

// In a start tag: a quote or '>'.
inline const char *toTagCandidate(const char *p, const char *end) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i apostrophe = _mm_set1_epi8('\'');
    const __m128i close = _mm_set1_epi8('>');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, apostrophe)),
                                         _mm_cmpeq_epi8(bytes, close));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) return p + __builtin_ctz(mask);
    }
    return p;
}

// In text or a quoted value: the byte sought, a character reference ("&#",
// which may pass over markup), and reading UTF-8 any byte with its high bit
// set (a lead byte may be among them). A named entity or a lone '&' holds
// nothing sought, so passing it byte by byte lands where TinyXML does.
inline const char *toCharacterCandidate(const char *p, const char *end, char sought, bool highBits) {
    const __m128i wanted = _mm_set1_epi8(sought);
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i hash = _mm_set1_epi8('#');
    // Keeps each byte's high bit reading UTF-8, nothing otherwise.
    const __m128i highBit = _mm_set1_epi8(highBits ? static_cast<char>(0x80) : 0);
    for (; end - p >= 17; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
        const __m128i reference = _mm_and_si128(_mm_cmpeq_epi8(bytes, ampersand), _mm_cmpeq_epi8(next, hash));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, wanted), reference),
                                         _mm_and_si128(bytes, highBit));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) return p + __builtin_ctz(mask);
    }
    return p;
}
#endif

// The named entity at the '&' at p, one of TinyXML's five: where it ends and
// the byte it stands for; null for any other '&'. Compared byte by byte, so
// a NUL stops the comparison.
const char *pastNamedEntity(const char *p, char *byte) {
    char stands = 0;
    std::size_t length = 0;
    switch (p[1]) {
    case 'a':
        if (p[2] == 'm' && p[3] == 'p' && p[4] == ';') stands = '&', length = 5;
        if (p[2] == 'p' && p[3] == 'o' && p[4] == 's' && p[5] == ';') stands = '\'', length = 6;
        break;
    case 'l':
    case 'g':
        if (p[2] == 't' && p[3] == ';') stands = p[1] == 'l' ? '<' : '>', length = 4;
        break;
    case 'q':
        if (p[2] == 'u' && p[3] == 'o' && p[4] == 't' && p[5] == ';') stands = '"', length = 6;
        break;
    default: break;
    }
    if (length == 0) return nullptr;
    *byte = stands;
    return p + length;
}

// Where TinyXML's entity reading goes on from the '&' at p; null where it
// gives up, which ends its parse. A character reference runs to the next
// ';' anywhere behind it and counts when only digits lie between that ';'
// and the nearest 'x' (hexadecimal) or '#' before it: whatever else it
// spans, markup included, is passed over.
const char *pastEntity(const char *p) {
    if (p[1] == '#' && p[2] != '\0') {
        const bool hex = p[2] == 'x';
        if (hex && p[3] == '\0') return nullptr;
        const char *semicolon = std::strchr(p + (hex ? 3 : 2), ';');
        if (semicolon == nullptr) return nullptr;
        for (const char *q = semicolon - 1; *q != (hex ? 'x' : '#'); --q) {
            const bool digit = isDigit(*q) || (hex && ((*q >= 'a' && *q <= 'f') || (*q >= 'A' && *q <= 'F')));
            if (!digit) return nullptr;
        }
        return semicolon + 1;
    }
    // A named entity is passed whole; any other '&' is one character.
    char byte = 0;
    const char *named = pastNamedEntity(p, &byte);
    return named != nullptr ? named : p + 1;
}

// A digit of a character reference, as TinyXML reads it.
uint32_t digitValue(char c) {
    if (isDigit(c)) return static_cast<uint32_t>(c - '0');
    return static_cast<uint32_t>((c | 0x20) - 'a' + 10);
}

// The byte TinyXML makes of the character reference at p, read back from
// its ';' to the nearest 'x' or '#' (one byte, as before any encoding is
// settled), and where it ends. Called on references pastEntity passes; any
// other ends the value with a 0.
char referencedByte(const char *p, const char **next) {
    const bool hex = p[2] == 'x';
    const char *semicolon = std::strchr(p + (hex ? 3 : 2), ';');
    if (semicolon == nullptr) {
        *next = p + std::strlen(p);
        return '\0';
    }
    uint32_t code = 0;
    uint32_t weight = 1;
    for (const char *q = semicolon - 1; *q != (hex ? 'x' : '#'); --q) {
        code += weight * digitValue(*q);
        weight *= hex ? 16 : 10;
    }
    *next = semicolon + 1;
    return static_cast<char>(code);
}

// The value TinyXML gives a quoted declaration attribute, as far as deciding
// the encoding needs it, as a C string in `out` (at most `capacity` bytes
// and the NUL): the five entities and character references decoded, any
// other '&' dropped (TinyXML appends nothing for it), and a reference to 0
// ending it, as it ends TinyXML's string.
void decodedPrefix(const char *value, const char *end, char *out, std::size_t capacity) {
    std::size_t kept = 0;
    const char *p = value;
    while (p < end && kept < capacity) {
        char byte = *p;
        const char *next = p + 1;
        if (*p == '&' && p[1] == '#' && p[2] != '\0') {
            byte = referencedByte(p, &next);
        } else if (*p == '&') {
            const char *named = pastNamedEntity(p, &byte);
            if (named == nullptr) {
                p = next;
                continue;
            }
            next = named;
        }
        if (byte == '\0') break;
        out[kept++] = byte;
        p = next;
    }
    out[kept] = '\0';
}

class NestingScan {
public:
    explicit NestingScan(const char *text) : text_(text), end_(text + std::strlen(text)) {
        // A UTF-8 byte order mark first settles the encoding before anything.
        if (startsWith(text, "\xEF\xBB\xBF")) {
            utf8_ = true;
            settled_ = true;
        }
    }

    bool within(std::size_t bound);

private:
    // Steps over one character as TinyXML reads it: an entity, or a UTF-8
    // lead byte and the bytes its table says follow. Null where TinyXML
    // stops: at the text's end (stepping into the NULs behind it) or on an
    // entity it gives up on.
    const char *pastCharacter(const char *p) const {
        if (*p == '&') return pastEntity(p);
        const int length = utf8_ ? TiXmlBase::utf8ByteTable[static_cast<unsigned char>(*p)] : 1;
        for (int i = 0; i < length; ++i, ++p) {
            if (*p == '\0') return nullptr;
        }
        return p;
    }

    // The first `kWanted` byte TinyXML's character reading lands on. Runs
    // with nothing to look at are passed 16 bytes at a time; without SSE2,
    // words of eight bytes in text only (values are too short to gain).
    // One copy per byte sought: the scan runs once per value and text.
    template <char kWanted>
    const char *findCharacter(const char *p) const {
        const bool *stops = kCharacterStops.forReading<kWanted>(utf8_);
        for (;;) {
#if defined(QEB_SSE2_SCANS)
            p = toCharacterCandidate(p, end_, kWanted, utf8_);
#else
            if (kWanted == '<') {
                while (end_ - p >= 8 && !wordHasStop(p, kWanted, utf8_)) p += 8;
            }
#endif
            while (!stops[static_cast<unsigned char>(*p)]) ++p;
            if (*p == kWanted) return p;
            if (*p == '\0') return nullptr;
            p = pastCharacter(p);
            if (p == nullptr) return nullptr;
        }
    }

    // The quote that ends a value opened with `quote` ('"' or '\'').
    const char *findClosingQuote(const char *p, char quote) const {
        return quote == '"' ? findCharacter<'"'>(p) : findCharacter<'\''>(p);
    }

    // White space as TinyXML skips it between nodes and inside a
    // declaration: once it reads UTF-8, byte order marks count as white space.
    const char *skipWhiteSpace(const char *p) const {
        for (;;) {
            if (utf8_ && isByteOrderMark(p)) {
                p += 3;
            } else if (isTinyXmlSpace(*p)) {
                ++p;
            } else {
                return p;
            }
        }
    }

    // Between top-level nodes TinyXML takes white space and nodes only: any
    // other byte ends its parse.
    const char *nextTopLevelNode(const char *p) const {
        p = skipWhiteSpace(p);
        return *p == '<' ? p : nullptr;
    }

    const char *pastStartTag(const char *p, bool *selfClosing) const;
    const char *pastDeclarationAttribute(const char *p, bool keepsValue);
    const char *pastDeclaration(const char *p);

    const char *text_;
    const char *end_;  // the text's NUL
    std::size_t depth_ = 0;
    bool utf8_ = false;
    bool settled_ = false;            // the encoding TinyXML reads in is known
    char encoding_[9] = {};  // the encoding this declaration names, as a C string
};

// A start tag from its name on: quoted values may hold '>' and "/>". Sets
// *selfClosing for "/>". A quoted value ends in its quote, so a '/' right
// before the '>' is always outside quotes.
const char *NestingScan::pastStartTag(const char *p, bool *selfClosing) const {
    for (;;) {
#if defined(QEB_SSE2_SCANS)
        p = toTagCandidate(p, end_);
#endif
        while (!kTagStops.stops[static_cast<unsigned char>(*p)]) ++p;
        const char stop = *p;
        if (stop == '\0') return nullptr;
        if (stop == '>') {
            *selfClosing = p[-1] == '/';
            return p + 1;
        }
        p = findClosingQuote(p + 1, stop);
        if (p == nullptr) return nullptr;
        ++p;
    }
}

// An attribute of the XML declaration, read as TinyXML reads it: name, '=',
// then a quoted value (entities decoded) or one ending at white space, '/'
// or '>' (taken as it stands).
// `keepsValue` when it is the encoding of a declaration that settles it:
// TinyXML still takes one byte a character then, as decodedPrefix does.
const char *NestingScan::pastDeclarationAttribute(const char *p, bool keepsValue) {
    while (continuesName(*p)) ++p;
    p = skipWhiteSpace(p);
    if (*p != '=') return nullptr;
    p = skipWhiteSpace(p + 1);
    const char *value = p;
    if (*p == '"' || *p == '\'') {
        ++value;
        const char *end = findClosingQuote(value, *p);
        if (end == nullptr) return nullptr;
        if (keepsValue) decodedPrefix(value, end, encoding_, sizeof encoding_ - 1);
        p = end + 1;
    } else {
        while (*p != '\0' && !isTinyXmlSpace(*p) && *p != '/' && *p != '>') {
            if (*p == '"' || *p == '\'') return nullptr;
            ++p;
        }
        if (keepsValue) {
            const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(p - value), sizeof encoding_ - 1);
            std::memcpy(encoding_, value, kept);
            encoding_[kept] = '\0';
        }
    }
    return p;
}

// "<?xml": quotes count only in the three attributes TinyXML reads there;
// anything else is passed over up to white space or '>'. The first one at
// the top level settles the encoding: UTF-8 when it names none or UTF-8.
const char *NestingScan::pastDeclaration(const char *p) {
    const bool settles = depth_ == 0 && !settled_;
    encoding_[0] = '\0';
    bool closed = false;
    p += 5;
    while (*p != '\0' && !closed) {
        if (*p == '>') {
            ++p;
            closed = true;
            continue;
        }
        p = skipWhiteSpace(p);
        const bool isEncoding = startsWithKeyword(p, "encoding", utf8_);
        if (isEncoding || startsWithKeyword(p, "version", utf8_) || startsWithKeyword(p, "standalone", utf8_)) {
            p = pastDeclarationAttribute(p, isEncoding && settles);
            if (p == nullptr) return nullptr;
        } else {
            while (*p != '\0' && *p != '>' && !isTinyXmlSpace(*p)) ++p;
        }
    }
    if (!closed) return nullptr;
    if (settles) {
        settled_ = true;
        // No encoding named, or an empty one, reads as UTF-8, as in TinyXML.
        utf8_ = encoding_[0] == '\0' || startsWithKeyword(encoding_, "UTF-8", false) ||
                startsWithKeyword(encoding_, "UTF8", false);
    }
    return p;
}

bool NestingScan::within(std::size_t bound) {
    const char *p = text_;
    while (p != nullptr) {
        if (depth_ == 0) {
            p = nextTopLevelNode(p);
            if (p == nullptr) break;
        } else {
            p = findCharacter<'<'>(p);
            if (p == nullptr) break;
        }
        if (startsElementName(p[1])) {
            bool selfClosing = false;
            p = pastStartTag(p + 1, &selfClosing);
            // An empty element still sits one level below its parent, and so
            // does one whose start tag never ends: TinyXML recurses into it
            // before it fails.
            if (depth_ + 1 > bound) return false;
            if (!selfClosing) ++depth_;
        } else if (p[1] == '/') {
            if (depth_ > 0) --depth_;
            p += 2;
            while (*p != '>' && *p != '\0') ++p;  // end tags are short: no call
            p = *p == '>' ? p + 1 : nullptr;
        } else if (startsWith(p, "<!--")) {
            p = pastTerminator(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = pastTerminator(p + 9, "]]>");
        } else if (startsWithKeyword(p, "<?xml", utf8_)) {
            p = pastDeclaration(p);
        } else {
            // DOCTYPE, other "<!" and "<?" nodes and stray '<' end at the first '>'.
            p = pastTerminator(p + 1, ">");
        }
    }
    return true;
}

}  // namespace

bool nestingWithinBound(const char *text) { return nestingWithin(text, kMaxElementDepth); }

bool nestingWithin(const char *text, std::size_t bound) { return NestingScan(text).within(bound); }

}  // namespace qeb
