// Property: the nesting guard counts as TinyXML nests. For any text that
// TinyXML parses without error, the guard accepts it under a bound exactly
// when TinyXML's tree is no deeper than that bound. Small bounds (1 to 16,
// from the first byte) let short inputs reach past them.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "support/tree_depth.h"
#include "ttml/nesting_depth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t bound = 1 + data[0] % 16;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const bool within = qeb::nestingWithin(text.c_str(), bound);
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (!document.Error()) QEB_FUZZ_CHECK(within == (qeb_test::treeDepth(document) <= bound));
    return 0;
}
