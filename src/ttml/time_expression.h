// TTML begin/end values to milliseconds.
#ifndef QEB_TTML_TIME_EXPRESSION_H
#define QEB_TTML_TIME_EXPRESSION_H

#include <cstdint>

namespace qeb {

// Reads "hh:mm:ss:ff" (30 frames per second) or "s.ts" (seconds and tenths);
// what follows the matched numbers is ignored. Returns -1, after printing
// why, for text of neither form.
int64_t ParseTimeExpression(const char *text);

class PendingMessages;

// The same, adding its message to `messages` instead of printing it.
int64_t ParseTimeExpression(const char *text, PendingMessages &messages);

}  // namespace qeb

#endif
