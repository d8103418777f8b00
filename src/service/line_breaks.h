// The "<br/>" rewrite applied to each piece before it is buffered.
#ifndef QEB_SERVICE_LINE_BREAKS_H
#define QEB_SERVICE_LINE_BREAKS_H

#include <cstdint>

namespace qeb {

// Overwrites, in place, every "<br/>" that lies before the first NUL of the
// piece and has at least one byte of the piece after it, with space, line
// feed and three spaces. A tag ending on the piece's last byte is kept.
void rewriteLineBreaks(uint8_t *piece, uint32_t length);

}  // namespace qeb

#endif
