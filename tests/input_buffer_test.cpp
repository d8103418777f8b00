// Input buffer: the line-break rewrite of each piece, appending pieces and
// exact-size growth, and the checks of SUB_Parse_SendData.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qeb_subparse.h"
#include "service/line_breaks.h"
#include "support/line_break_reference.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"

namespace qeb_test {
namespace {

// The first `length` bytes go through the rewrite in a heap block of exactly
// that size, so that AddressSanitizer sees any read past the piece.
std::string rewritten(std::string piece, uint32_t length) {
    std::vector<uint8_t> exact(piece.begin(), piece.begin() + length);
    qeb::rewriteLineBreaks(exact.data(), length);
    std::copy(exact.begin(), exact.end(), piece.begin());
    return piece;
}

TEST(LineBreakRewrite, Table) {
    const std::string nl = " \n   ";
    struct Case {
        const char *name;
        std::string piece;
        std::string expected;
    } cases[] = {
        {"between letters", "A<br/>B", "A" + nl + "B"},
        {"tag ends the piece", "A<br/>", "A<br/>"},
        {"two in a row", "a<br/><br/>b", "a" + nl + nl + "b"},
        {"last of several ends the piece", "<br/>x<br/>", nl + "x<br/>"},
        {"tag at the start", "<br/>x", nl + "x"},
        {"blank before the slash", "a<br />b", "a<br />b"},
        {"capitals", "a<BR/>b", "a<BR/>b"},
        {"unclosed", "a<br/b<br", "a<br/b<br"},
        {"near misses then a tag", "<<b<br<br/>z", "<<b<br" + nl + "z"},
        {"no tag", "plain text", "plain text"},
        {"only a tag", "<br/>", "<br/>"},
        {"tag before a NUL", std::string("a<br/>\0b<br/>c", 14), "a" + nl + std::string("\0b<br/>c", 8)},
        {"tag right before the NUL", std::string("a<br/>\0", 7), "a" + nl + std::string("\0", 1)},
        {"tag split by a NUL", std::string("a<br\0/>b", 8), std::string("a<br\0/>b", 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escaped(rewritten(c.piece, static_cast<uint32_t>(c.piece.size()))), escaped(c.expected));
    }
}

TEST(LineBreakRewrite, LengthBoundsTheSearch) {
    // Only the first `length` bytes count: the tag is cut off there.
    EXPECT_EQ(rewritten("a<br/>b", 4), "a<br/>b");
    // The tag ends exactly at `length`: the last byte of the piece.
    EXPECT_EQ(rewritten("a<br/>b", 6), "a<br/>b");
    EXPECT_EQ(rewritten("a<br/>b", 7), "a \n   b");
}

// The rewrite read literally, on the first `length` bytes of the piece.
std::string searchedFromTheStart(std::string piece, uint32_t length) {
    rewriteAsSearchedFromTheStart(reinterpret_cast<uint8_t *>(&piece[0]), length);
    return piece;
}

// Pieces long enough for the scan's 32-byte steps, with a fragment at every
// offset, so that tags start, end and straddle every place in a step and
// near the region's end.
TEST(LineBreakRewrite, AgreesWithSearchingAgainFromTheStart) {
    const std::string fragments[] = {"<br/>", "<br/><br/>", "<b<br/>", "<br/", "<b", std::string("<br/>\0<br/>", 11),
                                     std::string("\0", 1), "<br/>x<br/>"};
    const std::string fillers[] = {"xxxxxxxx", "<p>a</p>", "<b>b<r/>"};
    int checked = 0;
    for (const std::string &filler : fillers) {
        for (std::size_t size : {5u, 31u, 32u, 33u, 35u, 36u, 37u, 38u, 64u, 67u, 68u, 69u, 70u, 100u}) {
            std::string background;
            while (background.size() < size) background += filler;
            background.resize(size);
            for (const std::string &fragment : fragments) {
                for (std::size_t at = 0; at + fragment.size() <= size; ++at) {
                    std::string piece = background;
                    piece.replace(at, fragment.size(), fragment);
                    for (uint32_t length : {static_cast<uint32_t>(size), static_cast<uint32_t>(size - 1)}) {
                        SCOPED_TRACE(escaped(piece) + " length " + std::to_string(length));
                        EXPECT_EQ(escaped(rewritten(piece, length)), escaped(searchedFromTheStart(piece, length)));
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 5000);
}

class InputBufferTest : public LibraryTest {};

std::string held(uint32_t handle) {
    const SubProtocolSlot &slot = subProtocol[handle];
    return std::string(reinterpret_cast<const char *>(slot.dataBuf), slot.dataLength);
}

TEST_F(InputBufferTest, RewritesTheCallersBytesAndHoldsTheSame) {
    const uint32_t handle = openHandle();
    char piece[] = "A<br/>B";
    ASSERT_EQ(SUB_Parse_SendData(handle, piece, 7), 0);
    EXPECT_EQ(std::string(piece), "A \n   B");
    EXPECT_EQ(held(handle), "A \n   B");
}

TEST_F(InputBufferTest, PiecesAreHeldInOrderWithoutReallocation) {
    const uint32_t handle = openHandle();
    const uint8_t *initial = subProtocol[handle].dataBuf;
    ASSERT_EQ(send(handle, "first,"), 0);
    ASSERT_EQ(send(handle, "A<br/>"), 0);  // its tag ends the piece
    ASSERT_EQ(send(handle, "third"), 0);
    EXPECT_EQ(held(handle), "first,A<br/>third");
    EXPECT_EQ(subProtocol[handle].dataBuf, initial);
    EXPECT_EQ(subProtocol[handle].dataCapacity, 16384u);
}

TEST_F(InputBufferTest, GrowsToExactlyWhatIsHeld) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, std::string(16384, 'x')), 0);
    EXPECT_EQ(subProtocol[handle].dataCapacity, 16384u);
    ASSERT_EQ(send(handle, std::string(100, 'y')), 0);
    EXPECT_EQ(subProtocol[handle].dataCapacity, 16484u);
    ASSERT_EQ(send(handle, "z"), 0);
    EXPECT_EQ(subProtocol[handle].dataCapacity, 16485u);
    EXPECT_EQ(held(handle), std::string(16384, 'x') + std::string(100, 'y') + "z");

    const uint32_t fresh = openHandle();
    ASSERT_EQ(send(fresh, std::string(20000, 'q')), 0);
    EXPECT_EQ(subProtocol[fresh].dataCapacity, 20000u);
    EXPECT_EQ(subProtocol[fresh].dataLength, 20000u);
    // Capacity stays after the read cycle consumed the input.
    read(fresh);
    EXPECT_EQ(subProtocol[fresh].dataLength, 0u);
    EXPECT_EQ(subProtocol[fresh].dataCapacity, 20000u);
}

TEST_F(InputBufferTest, PieceBeyondThe32BitRangeIsAFailedGrowth) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, "held"), 0);
    // Pretend the buffer already holds nearly 4 GiB; the length overflows.
    SubProtocolSlot &slot = subProtocol[handle];
    slot.dataLength = UINT32_MAX - 2;
    slot.dataCapacity = UINT32_MAX - 2;
    char piece[] = "abcd";
    int32_t status = 0;
    EXPECT_EQ(printedBy([&] { return SUB_Parse_SendData(handle, piece, 4); }, &status), "remalloc size:4 failed!\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(slot.dataBuf, nullptr);
    EXPECT_EQ(slot.dataLength, 0u);
    EXPECT_EQ(slot.dataCapacity, 0u);
    // The handle recovers with the next piece.
    ASSERT_EQ(send(handle, ttmlDocument("<p begin=\"1.0s\" end=\"2.0s\">Back</p>")), 0);
    ReadResult result = read(handle);
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.cues.size(), 1u);
    EXPECT_EQ(result.cues[0].text, "Back");
}

TEST_F(InputBufferTest, RefusedPiecesChangeNothing) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, "kept"), 0);
    char piece[] = "a<br/>b";
    struct Case {
        const char *name;
        uint32_t handle;
        void *data;
        uint32_t length;
        std::string printed;
    } cases[] = {
        {"data null", handle, nullptr, 7, "[SUB_Parse_SendData,line:288]pointer parameter is NULL.\n"},
        {"zero length", handle, piece, 0, "copy len is zero!\n"},
        {"slot not in use", 9, piece, 7, "protocol not in use!\n"},
        {"bad handle before null data", 16, nullptr, 7, "[SUB_Parse_SendData,line:286],invalid handle number:16.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t status = 0;
        EXPECT_EQ(printedBy([&] { return SUB_Parse_SendData(c.handle, c.data, c.length); }, &status), c.printed);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(std::string(piece), "a<br/>b");
        EXPECT_EQ(held(handle), "kept");
    }
}

TEST_F(InputBufferTest, PieceWithACallbackSlotIsRefused) {
    // Creation never installs a callback for TTML; set one on the slot to
    // reach the check.
    const uint32_t handle = openHandle();
    subProtocol[handle].readCallback = [] {};
    char piece[] = "a<br/>b";
    int32_t status = 0;
    EXPECT_EQ(printedBy([&] { return SUB_Parse_SendData(handle, piece, 7); }, &status),
              "do not insert data when read callback is valid!\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(std::string(piece), "a<br/>b");
    subProtocol[handle].readCallback = nullptr;
}

}  // namespace
}  // namespace qeb_test
