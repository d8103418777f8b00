// The two parses the author's reading needs: the original bytes read with
// white space kept (a presentation collapses white space itself, and the
// blank between two spans is text to it), and the numbering of elements as
// the library numbers the held text.
#ifndef QEB_TOOLS_MODEL_DOCUMENT_H
#define QEB_TOOLS_MODEL_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "player/xml_read.h"

namespace subparse {

// Marks every text of only white space inside the root element with a
// private-use character, so that TinyXML keeps it as a text node (it drops
// blank text even when not condensing). The mark is removed again by
// withoutBlankMarks when the text is read.
std::string markBlankText(const std::string &bytes);
std::string withoutBlankMarks(const std::string &text);

// Parses with TinyXML's white space condensing off (restored afterwards).
// Tries the marked bytes first, the plain ones if the marking broke them.
// The switch is TinyXML's global: no other thread of the tool may parse
// meanwhile (the tool parses on one thread; the library has its own
// TinyXML). Bytes nested deeper than `bound` are not parsed.
bool parseKeepingWhiteSpace(const std::string &bytes, TiXmlDocument *document,
                            std::size_t bound = kLibraryNestingBound);

// For each original element (in library order) the library's number for it
// in the held text, 0 for a line-break tag its input buffer rewrote. When
// the two lists cannot be matched (the held text did not parse), the
// original's own pre-order numbers.
// Only the elements' names are compared, so the parses they came from may
// be freed first.
std::vector<int32_t> heldNumbers(const std::vector<std::string> &original, const std::vector<std::string> &held);

// The names of a parse's elements in library order.
std::vector<std::string> elementNamesInLibraryOrder(const TiXmlDocument &document);

}  // namespace subparse

#endif
