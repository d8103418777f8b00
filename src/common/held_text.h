// How the input buffer and the document parse agree on the end of the text.
// The input buffer keeps kHeldTextPadding spare bytes behind dataCapacity, so
// the document parse can always write NUL bytes right after the held text.
// The XML reader steps over a NUL that follows a UTF-8 lead byte by up to
// three bytes; four NULs mean it always lands on one and never reads past
// the text (or into an earlier, longer document still in the buffer).
// TTML_Parse is exported and may be given a slot the library did not fill,
// so the library remembers which buffers it allocated with the spare bytes.
#ifndef QEB_COMMON_HELD_TEXT_H
#define QEB_COMMON_HELD_TEXT_H

#include <cstddef>

#include "qeb_subparse.h"

namespace qeb {

constexpr std::size_t kHeldTextPadding = 4;

// Records the slot's dataBuf and dataCapacity as allocated by the library
// with the spare bytes (or no buffer, when dataBuf is null). Only for slots
// of subProtocol, with the slot's lock held.
void rememberPaddedBuffer(const SubProtocolSlot &slot);

// Whether the slot is one of subProtocol's and holds the buffer, at the
// capacity, that the library last allocated for it: only then may the
// spare bytes behind dataCapacity be written. With the slot's lock held.
bool hasPaddedBuffer(const SubProtocolSlot &slot);

}  // namespace qeb

#endif
