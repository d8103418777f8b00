// One forward scan for "<br/>". The replacement bytes hold no '<' and the tag
// cannot overlap itself, so rewriting each match and searching on after it
// finds exactly the matches that searching again from the start would.
//
// The scan compares 32 bytes at a time for places that may start a tag and
// looks only there: markup has a '<' every few dozen bytes, and a memchr
// call per '<' made SendData 8x a memcpy of the piece (bench/README.md).
#include "service/line_breaks.h"

#include <cstring>

#include "common/vector_scans.h"

#if defined(QEB_SSE2_SCANS)
#include <emmintrin.h>
#endif

namespace qeb {
namespace {

constexpr char kTag[] = "<br/>";
constexpr uint32_t kTagLength = sizeof(kTag) - 1;
constexpr char kReplacement[] = " \n   ";

// Where the searched region ends: at the first NUL from `from` on, or at
// the piece's end.
uint32_t regionEnd(const uint8_t *piece, uint32_t from, uint32_t length) {
    const void *firstNul = std::memchr(piece + from, 0, length - from);
    return firstNul != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t *>(firstNul) - piece) : length;
}

// Rewrites the tag at `offset` if there is one. False when the scan must
// stop: the tag ends on the piece's last byte, so it stays, and it is the
// last match anyway. A candidate too near the end to hold a whole tag is
// none: the vector steps find '<' up to four bytes before the end.
bool rewriteTagAt(uint8_t *piece, uint32_t offset, uint32_t length) {
    if (length - offset < kTagLength) return true;
    if (piece[offset] != '<' || std::memcmp(piece + offset, kTag, kTagLength) != 0) return true;
    if (offset + kTagLength >= length) return false;
    std::memcpy(piece + offset, kReplacement, kTagLength);
    return true;
}

#if defined(QEB_SSE2_SCANS)
constexpr uint32_t kBlock = 16;

// Per 16 bytes at `bytes`: lanes for NULs, and lanes for places holding '<'
// with '/' three bytes on (in cue markup almost only the tag itself).
// Reads 19 bytes.
struct BlockLanes {
    __m128i nul;
    __m128i tag;
};
inline BlockLanes blockLanes(const uint8_t *bytes) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 3));
    return {_mm_cmpeq_epi8(here, _mm_setzero_si128()),
            _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('<')), _mm_cmpeq_epi8(third, _mm_set1_epi8('/')))};
}

// Rewrites the tags starting in the block at `offset`, which holds no NUL.
// False when the scan must stop.
inline bool rewriteBlockTags(uint8_t *piece, uint32_t offset, uint32_t length, __m128i tag) {
    for (uint32_t lanes = static_cast<uint32_t>(_mm_movemask_epi8(tag)); lanes != 0; lanes &= lanes - 1) {
        if (!rewriteTagAt(piece, offset + static_cast<uint32_t>(__builtin_ctz(lanes)), length)) return false;
    }
    return true;
}

// One pass for both the region's end and the tags, 32 bytes a step with one
// branch for the common step that holds neither. Storing compare results
// and reading them back in words stalled on store forwarding; movemask
// keeps them in registers.
void rewriteLineBreaksSse2(uint8_t *piece, uint32_t length) {
    uint32_t offset = 0;
    // A step looks at tag starts offset .. offset + 31 and reads up to
    // offset + 34, all inside the piece.
    for (; length - offset >= 2 * kBlock + 3; offset += 2 * kBlock) {
        const BlockLanes low = blockLanes(piece + offset);
        const BlockLanes high = blockLanes(piece + offset + kBlock);
        const __m128i any = _mm_or_si128(_mm_or_si128(low.nul, low.tag), _mm_or_si128(high.nul, high.tag));
        if (_mm_movemask_epi8(any) == 0) continue;
        // A tag holds no NUL, so the tags of a block before any NUL lie in
        // the region; a block with a NUL is left to the byte loop below.
        if (_mm_movemask_epi8(low.nul) != 0) break;
        if (!rewriteBlockTags(piece, offset, length, low.tag)) return;
        if (_mm_movemask_epi8(high.nul) != 0) {
            offset += kBlock;
            break;
        }
        if (!rewriteBlockTags(piece, offset + kBlock, length, high.tag)) return;
    }
    const uint32_t end = regionEnd(piece, offset, length);
    for (; offset + kTagLength <= end; ++offset) {
        if (!rewriteTagAt(piece, offset, length)) return;
    }
}
#else
// Sixteen bytes in one vector register (SSE2 on x86, NEON on ARM), through
// the compiler's vector extension, which g++ and clang both understand.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
constexpr uint32_t kStep = 2 * sizeof(Bytes16);

// The top bits of the eight bytes of `lanes` (each 0x00 or 0xff) packed into
// one byte, lowest address in bit 0.
uint32_t packLanes(uint64_t lanes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    lanes = __builtin_bswap64(lanes);
#endif
    return static_cast<uint32_t>(((lanes & 0x8080808080808080ULL) * 0x0002040810204081ULL) >> 56);
}

// Byte i of the four words is 0xff where bytes[i] is '<' and bytes[i + 1]
// is 'b', else 0, for i < 32; reads 33 bytes.
void tagStartLanes(const uint8_t *bytes, uint64_t lanes[4]) {
    Bytes16 here[2];
    Bytes16 next[2];
    std::memcpy(here, bytes, sizeof here);
    std::memcpy(next, bytes + 1, sizeof next);
    const Bytes16 hit[2] = {(here[0] == '<') & (next[0] == 'b'), (here[1] == '<') & (next[1] == 'b')};
    std::memcpy(lanes, hit, 4 * sizeof(uint64_t));
}

// The scan on every other target (and on x86 with QEB_PORTABLE_SCANS), in
// the compiler's vector extension: 32 bytes a step for '<' followed by 'b'.
void rewriteLineBreaksPortable(uint8_t *piece, uint32_t length) {
    const uint32_t end = regionEnd(piece, 0, length);
    if (end < kTagLength) return;
    const uint32_t lastTagStart = end - kTagLength;
    uint32_t offset = 0;
    // A step looks at tag starts offset .. offset + 31 and reads up to
    // offset + 32, all inside the region.
    for (; lastTagStart - offset >= kStep; offset += kStep) {
        uint64_t lanes[4];
        tagStartLanes(piece + offset, lanes);
        if ((lanes[0] | lanes[1] | lanes[2] | lanes[3]) == 0) continue;
        uint32_t candidates = packLanes(lanes[0]) | packLanes(lanes[1]) << 8 | packLanes(lanes[2]) << 16 |
                              packLanes(lanes[3]) << 24;
        for (; candidates != 0; candidates &= candidates - 1) {
            if (!rewriteTagAt(piece, offset + static_cast<uint32_t>(__builtin_ctz(candidates)), length)) return;
        }
    }
    for (; offset <= lastTagStart; ++offset) {
        if (!rewriteTagAt(piece, offset, length)) return;
    }
}
#endif

}  // namespace

void rewriteLineBreaks(uint8_t *piece, uint32_t length) {
#if defined(QEB_SSE2_SCANS)
    rewriteLineBreaksSse2(piece, length);
#else
    rewriteLineBreaksPortable(piece, length);
#endif
}

}  // namespace qeb
