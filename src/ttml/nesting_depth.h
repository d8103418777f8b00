// The element nesting guard run before the XML reader: TinyXML 2.6.2 parses
// and deletes its tree recursively, so a deep enough document overflows the
// calling thread's stack inside it.
#ifndef QEB_TTML_NESTING_DEPTH_H
#define QEB_TTML_NESTING_DEPTH_H

#include <cstddef>

namespace qeb {

// Deepest element nesting handed to TinyXML. Measured on x86-64 (g++ -O2,
// Debian's libtinyxml 2.6.2): a parse on a thread with a 1 MiB stack, the
// size of a player thread on Android, crashes at 4350 nested elements and
// survives 4349. 1000 leaves a quarter of that stack to the reader and the
// rest to the player's own frames; real TTML nests fewer than ten deep.
constexpr std::size_t kMaxElementDepth = 1000;

// True when no element of the NUL-terminated text lies deeper than
// kMaxElementDepth, counting as TinyXML does: a start tag puts an element one
// level below the open ones and, unless self-closing, opens that level; end
// tags close one; and comments, CDATA,
// declarations, other "<!" and "<?" nodes and quoted attribute values hide
// what they contain. One forward pass, no allocation.
bool nestingWithinBound(const char *text);

// The same count against any bound, for tests and fuzzing at small depths.
bool nestingWithin(const char *text, std::size_t bound);

}  // namespace qeb

#endif
