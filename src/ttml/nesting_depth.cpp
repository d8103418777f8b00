// Counts element nesting the way TinyXML 2.6.2 will build it, without
// building anything. Each construct is skipped exactly as far as TinyXML
// reads it: skipping further could hide start tags TinyXML then nests,
// skipping less could show end tags TinyXML never sees. So the reading rules
// (characters, entities, white space, name starts, keywords, the XML
// declaration) are TinyXML's own functions; what is left here is which
// construct comes next and the steps that pass over runs nothing can hide in.
#include "ttml/nesting_depth.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>

#include "common/vector_scans.h"

#if defined(QEB_SSE2_SCANS)
#include <emmintrin.h>
#endif

namespace qeb {
namespace {

// TinyXML's reading functions are protected statics of TiXmlBase.
struct TinyXmlRules : TiXmlBase {
    using TiXmlBase::GetChar;
    using TiXmlBase::IsAlpha;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

// How many bytes TinyXML's UTF-8 reading steps over from this byte.
int utf8Length(char c) { return TiXmlBase::utf8ByteTable[static_cast<unsigned char>(c)]; }

// Whether TinyXML, having landed on `from` and reading UTF-8, also lands on
// q: no byte from `from` on in the three before q starts a character
// reaching past q, so no step can jump over it.
inline bool landsOn(const char *from, const char *q) {
    if (q - from >= 3) {
        // Most text before a tag is ASCII: no character to reach past.
        if (((q[-1] | q[-2] | q[-3]) & 0x80) == 0) return true;
        return utf8Length(q[-1]) <= 1 && utf8Length(q[-2]) <= 2 && utf8Length(q[-3]) <= 3;
    }
    for (const char *i = from; i < q; ++i) {
        if (i + utf8Length(*i) > q) return false;
    }
    return true;
}

// Where vector steps leave a run of text: `from` is the byte TinyXML's
// reading goes on from, and it must read byte by byte before `until`,
// where TinyXML's characters hid where it lands (from itself: nowhere).
struct Resume {
    const char *from;
    const char *until;
};

// Resumes at q if TinyXML lands there, else at one of the three bytes
// before q it lands on; failing those (bytes that are no UTF-8), at `from`,
// reading byte by byte up to `until`.
Resume resumeAt(const char *from, const char *q, const char *until, bool utf8) {
    if (!utf8) return {q, q};
    for (const char *candidate = q; candidate >= from && candidate > q - 4; --candidate) {
        if (landsOn(from, candidate)) return {candidate, candidate};
    }
    return {from, until};
}

// Resumes at a byte that needs a look if TinyXML lands right on it, the
// rule; one hidden behind a character is read up to byte by byte.
inline Resume resumeAtCandidate(const char *from, const char *candidate, bool utf8) {
    if (!utf8 || landsOn(from, candidate)) return {candidate, candidate};
    return {from, candidate + 1};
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
// UTF-8 every byte TinyXML's table makes a lead byte. One table per byte
// sought and encoding.
class CharacterStops {
public:
    CharacterStops() {
        const char sought[3] = {'<', '"', '\''};
        for (int utf8 = 0; utf8 < 2; ++utf8) {
            for (int kind = 0; kind < 3; ++kind) {
                bool *table = stops_[utf8][kind];
                for (int byte = 0; byte < 256; ++byte) {
                    table[byte] = byte == 0 || byte == '&' || byte == static_cast<unsigned char>(sought[kind]) ||
                                  (utf8 == 1 && TiXmlBase::utf8ByteTable[byte] > 1);
                }
            }
        }
    }
    using ForEncoding = const bool (*)[256];
    ForEncoding forEncoding(bool utf8) const { return stops_[utf8 ? 1 : 0]; }
    template <char kSought>
    static constexpr int kind() {
        return kSought == '<' ? 0 : kSought == '"' ? 1 : 2;
    }

private:
    bool stops_[2][3][256] = {};
};

// Built before main: TinyXML's table is constant data.
const CharacterStops kCharacterStops;

// Vector steps pass over runs holding nothing to look at while all their
// bytes lie before `end` (the text's NUL, so none of them is NUL), and stop
// at a byte that may need a look or where fewer bytes remain. In UTF-8 text
// TinyXML steps over whole characters, which may hide a byte; but it cannot
// step over a byte that no character before it reaches past (landsOn), so
// the steps look for the bytes that matter alone and settle where TinyXML
// is only where they stop: as fast over CJK or accented text as over ASCII.

#if defined(QEB_SSE2_SCANS)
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

// In text or a quoted value, from a byte TinyXML lands on: the byte sought
// or a character reference ("&#", which may pass over markup). A named
// entity or a lone '&' holds nothing sought, so passing it byte by byte
// lands where TinyXML does.
inline Resume toCharacterCandidate(const char *from, const char *end, char sought, bool utf8) {
    const __m128i wanted = _mm_set1_epi8(sought);
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i hash = _mm_set1_epi8('#');
    const char *p = from;
    for (; end - p >= 17; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
        const __m128i reference = _mm_and_si128(_mm_cmpeq_epi8(bytes, ampersand), _mm_cmpeq_epi8(next, hash));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(bytes, wanted), reference);
        const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (hits != 0) {
            const int first = __builtin_ctz(hits);
            // No high bit in the block before it, and no byte before the
            // block that matters: TinyXML lands on it.
            const unsigned highsBefore = static_cast<unsigned>(_mm_movemask_epi8(bytes)) & ((1u << first) - 1);
            if (highsBefore == 0 && (first >= 3 || p == from)) return {p + first, p + first};
            return resumeAtCandidate(from, p + first, utf8);
        }
    }
    return resumeAt(from, p, p, utf8);
}
#else
// Words of eight bytes, in text only (values are too short to gain): a word
// holding neither the byte sought, '&' nor NUL is passed.
inline Resume toCharacterCandidate(const char *from, const char *end, char sought, bool utf8) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    auto hasZeroByte = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
    const char *p = from;
    for (; end - p >= 8; p += 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (hasZeroByte(word) || hasZeroByte(word ^ (kOnes * static_cast<unsigned char>(sought))) ||
            hasZeroByte(word ^ (kOnes * static_cast<unsigned char>('&')))) {
            const char *candidate = p;
            while (*candidate != '\0' && *candidate != sought && *candidate != '&') ++candidate;
            return resumeAtCandidate(from, candidate, utf8);
        }
    }
    return resumeAt(from, p, p, utf8);
}
#endif

class NestingScan {
public:
    explicit NestingScan(const char *text) : text_(text), end_(text + std::strlen(text)) {
        // A UTF-8 byte order mark first settles the encoding before anything.
        if (*text != '\0' && TinyXmlRules::StringEqual(text, "\xEF\xBB\xBF", false, TIXML_ENCODING_UNKNOWN)) {
            setEncoding(TIXML_ENCODING_UTF8);
        }
    }

    bool within(std::size_t bound);

private:
    bool utf8() const { return encoding_ == TIXML_ENCODING_UTF8; }
    void setEncoding(TiXmlEncoding encoding) {
        encoding_ = encoding;
        stops_ = kCharacterStops.forEncoding(utf8());
    }

    // Whether p starts with `literal`, as TinyXML tests it.
    bool startsWith(const char *p, const char *literal, bool ignoreCase) const {
        // StringEqual asserts on an empty text.
        return *p != '\0' && TinyXmlRules::StringEqual(p, literal, ignoreCase, encoding_);
    }

    // Steps over one character as TinyXML reads it; null where TinyXML
    // stops: past the text's end (into the NULs behind it) or on an entity
    // it gives up on.
    const char *pastCharacter(const char *p) const {
        char value[4];
        int length = 0;
        const char *next = TinyXmlRules::GetChar(p, value, &length, encoding_);
        return next != nullptr && next <= end_ ? next : nullptr;
    }

    // The first `kWanted` byte TinyXML's character reading lands on.
    // One copy per byte sought: the scan runs once per value and text.
    template <char kWanted>
    const char *findCharacter(const char *p) const {
        const bool *stops = stops_[CharacterStops::kind<kWanted>()];
#if defined(QEB_SSE2_SCANS)
        constexpr bool kVectorSteps = true;
#else
        constexpr bool kVectorSteps = kWanted == '<';
#endif
        const char *byteByByteUntil = p;
        for (;;) {
            if (kVectorSteps && p >= byteByByteUntil) {
                const Resume resume = toCharacterCandidate(p, end_, kWanted, utf8());
                p = resume.from;
                byteByByteUntil = resume.until;
            }
            while (!stops[static_cast<unsigned char>(*p)]) ++p;
            if (*p == kWanted) return p;
            if (*p == '\0') return nullptr;
            // A named entity or a lone '&' hides nothing sought: stepping
            // over its ASCII bytes lands where TinyXML's reading of it does.
            if (*p == '&' && p[1] != '#') {
                ++p;
                continue;
            }
            p = pastCharacter(p);
            if (p == nullptr) return nullptr;
        }
    }

    // The quote that ends a value opened with `quote` ('"' or '\'').
    const char *findClosingQuote(const char *p, char quote) const {
        return quote == '"' ? findCharacter<'"'>(p) : findCharacter<'\''>(p);
    }

    // TinyXML's start of an element's name. The C library takes the 26
    // ASCII letters for letters in every locale, so only other bytes need
    // TinyXML's call.
    bool startsElementName(char c) const {
        const bool asciiLetter = static_cast<unsigned>((c | 0x20) - 'a') < 26u;
        return asciiLetter || c == '_' || TinyXmlRules::IsAlpha(static_cast<unsigned char>(c), encoding_);
    }

    // Between top-level nodes TinyXML takes white space and nodes only: any
    // other byte ends its parse.
    const char *nextTopLevelNode(const char *p) const {
        p = TinyXmlRules::SkipWhiteSpace(p, encoding_);
        return p != nullptr && *p == '<' ? p : nullptr;
    }

    const char *pastStartTag(const char *p, bool *selfClosing) const;
    const char *pastDeclaration(const char *p);

    const char *text_;
    const char *end_;  // the text's NUL
    std::size_t depth_ = 0;
    TiXmlEncoding encoding_ = TIXML_ENCODING_UNKNOWN;
    CharacterStops::ForEncoding stops_ = kCharacterStops.forEncoding(false);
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

// "<?xml", read by TinyXML's own declaration parse (which allocates its
// strings). The first one at the top level settles the encoding as
// TinyXML's document does: UTF-8 when it names none or UTF-8.
const char *NestingScan::pastDeclaration(const char *p) {
    TiXmlDeclaration declaration;
    p = declaration.Parse(p, nullptr, encoding_);
    if (p == nullptr || depth_ > 0 || encoding_ != TIXML_ENCODING_UNKNOWN) return p;
    const char *named = declaration.Encoding();
    const bool utf8 = *named == '\0' || TinyXmlRules::StringEqual(named, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
                      TinyXmlRules::StringEqual(named, "UTF8", true, TIXML_ENCODING_UNKNOWN);
    setEncoding(utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
    return p;
}

bool NestingScan::within(std::size_t bound) {
    const char *p = text_;
    while (p != nullptr) {
        p = depth_ == 0 ? nextTopLevelNode(p) : findCharacter<'<'>(p);
        if (p == nullptr) break;
        // '/' is no name start: testing it first spares end tags the call.
        if (p[1] == '/') {
            if (depth_ > 0) --depth_;
            p += 2;
            while (*p != '>' && *p != '\0') ++p;  // end tags are short: no call
            p = *p == '>' ? p + 1 : nullptr;
        } else if (startsElementName(p[1])) {
            bool selfClosing = false;
            p = pastStartTag(p + 1, &selfClosing);
            // An empty element still sits one level below its parent, and so
            // does one whose start tag never ends: TinyXML recurses into it
            // before it fails.
            if (depth_ + 1 > bound) return false;
            if (!selfClosing) ++depth_;
        } else if (startsWith(p, "<?xml", true)) {
            p = pastDeclaration(p);
        } else if (startsWith(p, "<!--", false)) {
            p = pastTerminator(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[", false)) {
            p = pastTerminator(p + 9, "]]>");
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
