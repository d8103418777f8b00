// TinyXML's reading of a document's bytes as the library reads them, and
// the library's numbering of the elements.
#ifndef QEB_TOOLS_PLAYER_XML_READ_H
#define QEB_TOOLS_PLAYER_XML_READ_H

#include <cstddef>
#include <string>
#include <vector>

#include <tinyxml.h>

namespace subparse {

// The deepest element nesting the library reads, its own bound. TinyXML
// parses, copies and deletes a tree recursively, and so do the tool's walks
// of it, so no tree deeper than this is ever built here either.
extern const std::size_t kLibraryNestingBound;

// Whether no element of the bytes (up to their first NUL) lies deeper than
// kLibraryNestingBound, counted by the library's own guard, which counts as
// TinyXML nests. With TIXML_ENCODING_UTF8 the count reads the bytes as
// UTF-8 from the start, as TinyXML then does. May throw std::bad_alloc.
bool nestsWithinLibraryBound(const std::string &bytes, TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN);

// The level of the deepest element TinyXML would build (an element whose
// start tag never ends included), by the same guard; for messages about a
// document the bound refuses.
std::size_t deepestNesting(const std::string &bytes, TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN);

// How a parse through parseText ended.
enum class ParseOutcome { Read, NotXml, TooDeep };

// TinyXML's Parse on the bytes followed by four NULs: the reader steps
// over the NUL after a UTF-8 lead byte by up to three bytes, so at the end
// of the text it would read past the string. Bytes nested deeper than
// `bound` are not parsed: the document then holds an error and no nodes.
// Every parse in the tool goes through here.
ParseOutcome parseWithin(const std::string &bytes, TiXmlDocument *document,
                         TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN, std::size_t bound = kLibraryNestingBound);
// True when TinyXML read the bytes without error.
inline bool parseText(const std::string &bytes, TiXmlDocument *document,
                      TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN, std::size_t bound = kLibraryNestingBound) {
    return parseWithin(bytes, document, encoding, bound) == ParseOutcome::Read;
}

// Every element in the library's order: pre-order from the first top-level
// element, its following siblings after it.
std::vector<const TiXmlElement *> elementsInLibraryOrder(const TiXmlDocument &document);
// The same, to edit them.
std::vector<TiXmlElement *> mutableElementsInLibraryOrder(TiXmlDocument &document);

}  // namespace subparse

#endif
