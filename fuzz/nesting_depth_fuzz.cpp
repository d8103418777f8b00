// Property: the nesting guard never counts shallower than TinyXML nests,
// which is what keeps TinyXML's recursion off the end of the stack: for any
// text, a tree deeper than the bound (as far as TinyXML got) means the guard
// refused it; and, for text TinyXML parses without error, the count is
// exact, in every encoding TinyXML may settle on: the guard accepts exactly
// the trees no deeper than the bound.
// Small bounds (1 to 16, from the first byte) let short inputs reach past
// them.
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "support/tree_depth.h"
#include "ttml/nesting_depth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t bound = 1 + data[0] % 16;
    std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    // TinyXML may step up to three bytes past a UTF-8 lead byte: the library
    // ends the text at its first NUL and writes NULs right behind it, and so
    // does this target (NULs only at the end let TinyXML read on past an
    // inner one, which the library never shows it).
    text.resize(std::min(text.find('\0'), text.size()));
    text.append(4, '\0');
    const bool within = qeb::nestingWithin(text.c_str(), bound);
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    // TinyXML links every node it began, also when it then fails, so even a
    // refused document's tree shows how deep its parse went.
    const bool treeWithin = qeb_test::treeDepth(document) <= bound;
    QEB_FUZZ_CHECK(treeWithin || !within);
    if (document.Error()) return 0;
    QEB_FUZZ_CHECK(within == treeWithin);
    return 0;
}
