/*
 * Blanks out line break tags in place, up to the first null byte, restarting from the front after
 * each replacement; tag and replacement are both five bytes, so nothing moves.
 */
#include "support/line_break_reference.h"

#include <cstring>

namespace qeb_test {

void rewriteAsSearchedFromTheStart(uint8_t *piece, std::size_t length) {
    static const uint8_t kTag[] = {'<', 'b', 'r', '/', '>'};
    static const uint8_t kWhite[] = {' ', '\n', ' ', ' ', ' '};
    std::size_t region = 0;
    while (region < length && piece[region] != 0) ++region;
    for (;;) {
        std::size_t at = 0;
        while (at + 5 <= region && std::memcmp(piece + at, kTag, 5) != 0) ++at;
        // A tag ending exactly at length stays: "<br/>" alone is kept, "<br/>a" is rewritten.
        if (at + 5 > region || at + 5 >= length) return;
        std::memcpy(piece + at, kWhite, 5);
    }
}

}  // namespace qeb_test
