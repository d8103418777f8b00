// How the input buffer and the document parse agree on the end of the text.
// The input buffer keeps kHeldTextPadding spare bytes behind dataCapacity, so
// the document parse can always write NUL bytes right after the held text.
// The XML reader steps over a NUL that follows a UTF-8 lead byte by up to
// three bytes; four NULs mean it always lands on one and never reads past
// the text (or into an earlier, longer document still in the buffer).
#ifndef QEB_COMMON_HELD_TEXT_H
#define QEB_COMMON_HELD_TEXT_H

#include <cstddef>

namespace qeb {

constexpr std::size_t kHeldTextPadding = 4;

}  // namespace qeb

#endif
