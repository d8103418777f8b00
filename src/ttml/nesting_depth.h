// The element nesting guard run before the XML reader: TinyXML 2.6.2 parses
// and deletes its tree recursively, so a deep enough document overflows the
// calling thread's stack inside it.
#ifndef QEB_TTML_NESTING_DEPTH_H
#define QEB_TTML_NESTING_DEPTH_H

#include <cstddef>

namespace qeb {

// Deepest element nesting handed to TinyXML. Measured with Debian's
// libtinyxml 2.6.2, parsing and deleting nested divs around one p on a
// thread with a 1 MiB stack (a player thread's size on Android), in a
// forked child per depth: x86-64 crashes at 4645 divs (survives 4644; 4658
// with attributes and text at every level), 32-bit ARM (armhf, under
// qemu-arm) at 6520 (an earlier measurement of another shape gave
// 4350 and 6218). 1000 keeps TinyXML within about a quarter of
// that stack and leaves the rest to the player's own frames; real TTML
// nests fewer than ten deep.
constexpr std::size_t kMaxElementDepth = 1000;

// True when no element of the NUL-terminated text lies deeper than
// kMaxElementDepth, counting as TinyXML does: a start tag puts an element one
// level below the open ones and, unless self-closing, opens that level; end
// tags close one; comments, CDATA, declarations, other "<!" and "<?" nodes
// and quoted attribute values hide what they contain; top-level text ends
// the count as it ends TinyXML's parse. One forward pass, no allocation.
bool nestingWithinBound(const char *text);

// The same count against any bound, for tests and fuzzing at small depths.
bool nestingWithin(const char *text, std::size_t bound);

}  // namespace qeb

#endif
