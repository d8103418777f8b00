// The element walk: numbers the elements of a parsed document in pre-order
// and either counts what they could yield or stores cues and pairs.
#ifndef QEB_TTML_ELEMENT_WALK_H
#define QEB_TTML_ELEMENT_WALK_H

#include <cstdint>

#include "qeb_subparse.h"

class TiXmlElement;

namespace qeb {

enum WalkMode : int { kStoringPass = 0, kCountingPass = 1 };

// Copies one attribute into a pair entry, growing its buffers to the exact
// size when too small. -1 (after "alloc failed!") when a buffer cannot grow.
int StoreKeyValue(const char *name, const char *value, int32_t elementNumber, SubKeyValue *entry);

}  // namespace qeb

// Walks `element`, its subtree and its following siblings. -1 when element
// is null, otherwise 0: failures inside are reported and skipped.
int _TTML_Dump_Element(const TiXmlElement *element, SubProtocolSlot *slot, int mode, int64_t timeBaseMs);

#endif
