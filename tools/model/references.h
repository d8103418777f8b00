// Character references as their author meant them. Without a UTF-8
// declaration TinyXML keeps only the lowest byte of the character a
// numeric reference names (U+2019 becomes 0x19; a lowest byte of 0 ends
// the text there), and the library shows that; the author meant the
// character, as a UTF-8 read of the same document gives it.
#ifndef QEB_TOOLS_MODEL_REFERENCES_H
#define QEB_TOOLS_MODEL_REFERENCES_H

#include <string>

namespace subparse {

// Whether TinyXML, left to detect the encoding as the library leaves it,
// reads the document's references as UTF-8: after a UTF-8 byte order mark,
// or when an XML declaration naming UTF-8 or no encoding comes before the
// first element.
bool referencesReadAsUtf8(const std::string &bytes);

// The bytes with every numeric reference in text and in quoted attribute
// values to a character from U+0080 on written as that character in UTF-8,
// where TinyXML would keep only its lowest byte; the same bytes otherwise.
// Comments, CDATA sections, processing instructions and declarations stay
// as they are, and so do references TinyXML reads alike either way (below
// U+0080) or that name no character XML allows.
std::string referencesAsCharacters(const std::string &bytes);
// The same, without a copy where nothing changes: false when the bytes
// already read as their characters (then `characters` is not set).
bool decodeReferences(const std::string &bytes, std::string *characters);

// Whether an XML declaration's encoding is UTF-8, in any case.
bool namesUtf8(std::string encoding);

}  // namespace subparse

#endif
