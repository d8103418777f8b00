// The element nesting guard run before the XML reader: TinyXML 2.6.2 parses
// and deletes its tree recursively, so a deep enough document overflows the
// calling thread's stack inside it.
#ifndef QEB_TTML_NESTING_DEPTH_H
#define QEB_TTML_NESTING_DEPTH_H

#include <cstddef>

namespace qeb {

// Deepest element nesting handed to TinyXML. Nested divs around one p,
// parsed and deleted on a thread with a 1 MiB stack (a player thread's
// size), crash TinyXML at 4645 levels on x86-64 and at 6520 on 32-bit ARM
// (armhf, qemu-arm); 1000 keeps it within a quarter of that stack. Real
// TTML nests fewer than ten deep.
constexpr std::size_t kMaxElementDepth = 1000;

// True when no element of the NUL-terminated text lies deeper than
// kMaxElementDepth, counting as TinyXML does: a start tag puts an element one
// level below the open ones and, unless self-closing, opens that level; end
// tags close one; comments, CDATA, declarations, other "<!" and "<?" nodes
// and quoted attribute values hide what they contain; top-level text ends
// the count as it ends TinyXML's parse. One forward pass; it allocates only
// in TinyXML's own reading of an XML declaration, so it may throw
// std::bad_alloc.
bool nestingWithinBound(const char *text);

// The same count against any bound, for tests and fuzzing at small depths.
bool nestingWithin(const char *text, std::size_t bound);

}  // namespace qeb

#endif
