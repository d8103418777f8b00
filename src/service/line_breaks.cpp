// One forward scan for "<br/>". The replacement bytes hold no '<' and the tag
// cannot overlap itself, so rewriting each match and searching on after it
// finds exactly the matches that searching again from the start would.
#include "service/line_breaks.h"

#include <cstring>

namespace qeb {
namespace {

constexpr char kTag[] = "<br/>";
constexpr uint32_t kTagLength = sizeof(kTag) - 1;
constexpr char kReplacement[] = " \n   ";

}  // namespace

void rewriteLineBreaks(uint8_t *piece, uint32_t length) {
    const void *firstNul = std::memchr(piece, 0, length);
    const uint32_t regionEnd =
        firstNul != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t *>(firstNul) - piece) : length;
    uint32_t offset = 0;
    while (regionEnd - offset >= kTagLength) {
        const void *found = std::memchr(piece + offset, '<', regionEnd - offset - kTagLength + 1);
        if (found == nullptr) return;
        const uint32_t tagStart = static_cast<uint32_t>(static_cast<const uint8_t *>(found) - piece);
        if (std::memcmp(piece + tagStart, kTag, kTagLength) != 0) {
            offset = tagStart + 1;
            continue;
        }
        // A tag ending on the piece's last byte stays; it is also the last match.
        if (tagStart + kTagLength >= length) return;
        std::memcpy(piece + tagStart, kReplacement, kTagLength);
        offset = tagStart + kTagLength;
    }
}

}  // namespace qeb
