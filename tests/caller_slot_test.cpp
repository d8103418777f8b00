// TTML_Parse on a slot its caller built: the input buffer is exactly
// dataCapacity bytes, with no spare bytes behind it, so the parse may
// neither write nor read past dataCapacity. Each case runs on an exact-size
// heap buffer (AddressSanitizer reports any byte past it) and on a buffer
// with guard bytes behind dataCapacity (any write shows there in every
// build), and must convert as the same text sent through a handle does.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "qeb_subparse.h"
#include "support/alloc_hook.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"

namespace qeb_test {
namespace {

// A slot as a caller builds it: zeroed, its input buffer on the heap with
// `guardBytes` bytes of 'G' behind dataCapacity. Releases what TTML_Parse
// allocated into it.
class CallerSlot {
public:
    CallerSlot(const std::string &bytes, uint32_t dataLength, std::size_t guardBytes)
        : size_(bytes.size() + guardBytes) {
        buffer_ = static_cast<uint8_t *>(std::malloc(size_ == 0 ? 1 : size_));
        std::memcpy(buffer_, bytes.data(), bytes.size());
        std::memset(buffer_ + bytes.size(), 'G', guardBytes);
        slot_.dataBuf = buffer_;
        slot_.dataCapacity = static_cast<uint32_t>(bytes.size());
        slot_.dataLength = dataLength;
        slot_.parseFn = TTML_Parse;
    }
    ~CallerSlot() {
        for (uint32_t i = 0; i < slot_.nodeCapacity; ++i) std::free(slot_.nodes[i].text);
        for (uint32_t i = 0; i < slot_.keyValueCapacity; ++i) {
            std::free(slot_.keyValues[i].key);
            std::free(slot_.keyValues[i].value);
        }
        std::free(slot_.nodes);
        std::free(slot_.keyValues);
        std::free(buffer_);
    }
    CallerSlot(const CallerSlot &) = delete;
    CallerSlot &operator=(const CallerSlot &) = delete;

    SubProtocolSlot &slot() { return slot_; }
    std::string bufferBytes() const { return std::string(reinterpret_cast<const char *>(buffer_), size_); }

    // Converts the slot as a read cycle would, copying what it yields.
    ReadResult parse(int64_t timeBaseMs) {
        ReadResult result;
        result.printed = printedBy([&] { return TTML_Parse(&slot_, nullptr, timeBaseMs); }, &result.status);
        if (result.status == 0) {
            HandedOut handedOut;
            handedOut.status = 0;
            handedOut.nodes = slot_.nodes;
            handedOut.nodeCount = slot_.nodeCount;
            handedOut.pairs = slot_.keyValues;
            handedOut.pairCount = slot_.keyValueCount;
            Conversion conversion = conversionOf(handedOut);
            result.cues = std::move(conversion.cues);
            result.pairs = std::move(conversion.pairs);
        }
        return result;
    }

private:
    std::size_t size_;
    uint8_t *buffer_ = nullptr;
    SubProtocolSlot slot_{};
};

struct CallerSlotCase {
    const char *name;
    std::string bytes;     // the caller's buffer, dataCapacity bytes
    uint32_t dataLength;   // as the caller set it, maybe past dataCapacity
    std::string readAs;    // the text a handle is sent to compare with
    std::size_t cues;      // how many cues that text yields
};

void PrintTo(const CallerSlotCase &c, std::ostream *os) { *os << c.name; }

std::vector<CallerSlotCase> callerSlotCases() {
    const std::string document = ttmlDocument(
        "<p begin=\"00:00:01:00\" end=\"00:00:02:15\" region=\"r1\">first</p>"
        "<p begin=\"00:00:03:00\" end=\"00:00:04:15\">second</p>");
    const auto size = [](const std::string &s) { return static_cast<uint32_t>(s.size()); };
    // Cut inside a character: TinyXML steps up to three bytes past a lead byte.
    const std::string cutInCharacter = "<tt><p begin=\"1.0s\" end=\"2.0s\">ab\xE3";
    const std::string cutInReference = "<tt><p begin=\"1.0s\" end=\"2.0s\">a&#x3";
    return {
        {"whole document, no NUL", document, size(document), document, 2},
        {"document ends in a lead byte", cutInCharacter, size(cutInCharacter), cutInCharacter, 0},
        {"document ends in a reference", cutInReference, size(cutInReference), cutInReference, 0},
        {"NUL inside, text behind it", document + std::string("\0<p>x</p>", 9), size(document) + 9, document, 2},
        {"dataLength short of the buffer", document + "<p begin=\"5.0s\" end=\"6.0s\">late</p>", size(document),
         document, 2},
        {"dataLength past dataCapacity", document, size(document) + 100, document, 2},
        {"empty text", std::string("\0", 1), 1, "", 0},
    };
}

class CallerSlotTest : public LibraryTest, public ::testing::WithParamInterface<CallerSlotCase> {
protected:
    // What the text converts to when sent through a handle (the read
    // cycle's own line is not TTML_Parse's).
    ReadResult throughHandle(const std::string &text, int64_t timeBaseMs) {
        const uint32_t handle = openHandle();
        EXPECT_EQ(send(handle, text), 0);
        ReadResult result = read(handle, timeBaseMs);
        const std::string readCycleLine = "prase data failed:ffffffff!\n";
        if (result.printed.size() >= readCycleLine.size() &&
            result.printed.compare(result.printed.size() - readCycleLine.size(), std::string::npos, readCycleLine) ==
                0) {
            result.printed.resize(result.printed.size() - readCycleLine.size());
        }
        EXPECT_EQ(SUB_Parse_Destroy(handle), 0);
        return result;
    }

    void expectSameConversion(const ReadResult &got, const ReadResult &expected) {
        EXPECT_EQ(got.status, expected.status);
        EXPECT_EQ(escaped(got.printed), escaped(expected.printed));
        EXPECT_EQ(got.cues, expected.cues);
        EXPECT_EQ(got.pairs, expected.pairs);
    }
};

TEST_P(CallerSlotTest, ExactSizeBufferConvertsLikeAHandle) {
    const CallerSlotCase &c = GetParam();
    const ReadResult expected = c.readAs.empty() ? ReadResult{-1, {}, {}, "prase xml file error!"}
                                                 : throughHandle(c.readAs, 700);
    ASSERT_EQ(expected.cues.size(), c.cues);
    CallerSlot caller(c.bytes, c.dataLength, 0);
    const std::string before = caller.bufferBytes();
    expectSameConversion(caller.parse(700), expected);
    EXPECT_EQ(escaped(caller.bufferBytes()), escaped(before)) << "the caller's bytes were written";
}

TEST_P(CallerSlotTest, BytesBehindDataCapacityStayUnwritten) {
    const CallerSlotCase &c = GetParam();
    CallerSlot caller(c.bytes, c.dataLength, 8);
    const std::string before = caller.bufferBytes();
    const ReadResult first = caller.parse(0);
    EXPECT_EQ(escaped(caller.bufferBytes()), escaped(before));
    // A second conversion of the same slot reuses its arrays and reads the
    // same, still untouched, text.
    const ReadResult second = caller.parse(0);
    expectSameConversion(second, first);
    EXPECT_EQ(escaped(caller.bufferBytes()), escaped(before));
}

INSTANTIATE_TEST_SUITE_P(Cases, CallerSlotTest, ::testing::ValuesIn(callerSlotCases()),
                         [](const ::testing::TestParamInfo<CallerSlotCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p != '\0'; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

// The copy is the conversion's first allocation; when it fails the
// document is refused like one the reader could not parse.
TEST(CallerSlot, CopyThatCannotBeAllocatedRefusesTheDocument) {
    const std::string document = ttmlDocument("<p begin=\"1.0s\" end=\"2.0s\">x</p>");
    CallerSlot caller(document, static_cast<uint32_t>(document.size()), 0);
    int32_t status = 0;
    bool failed = false;
    const std::string printed = printedBy(
        [&] {
            armAllocationHook(1);
            const int32_t result = TTML_Parse(&caller.slot(), nullptr, 0);
            failed = allocationFailureHit();
            disarmAllocationHook();
            return result;
        },
        &status);
    EXPECT_TRUE(failed);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(printed, "prase xml file error!");
    EXPECT_EQ(caller.slot().nodeCount, 0u);
    EXPECT_EQ(caller.bufferBytes(), document);
}

// A slot of the table whose buffer the caller swapped for its own: it is no
// longer the buffer the library allocated with spare bytes behind it.
TEST_F(LibraryTest, TableSlotWithTheCallersBufferIsNotWrittenPast) {
    const uint32_t handle = openHandle();
    SubProtocolSlot &slot = subProtocol[handle];
    const std::string document = ttmlDocument("<p begin=\"1.0s\" end=\"2.0s\">swapped</p>");
    std::string bytes = document + "GGGGGGGG";
    uint8_t *const libraryBuffer = slot.dataBuf;
    const uint32_t libraryCapacity = slot.dataCapacity;

    pthread_mutex_lock(&slot.lock);
    slot.dataBuf = reinterpret_cast<uint8_t *>(&bytes[0]);
    slot.dataCapacity = static_cast<uint32_t>(document.size());
    slot.dataLength = slot.dataCapacity;
    int32_t status = -1;
    const std::string printed = printedBy([&] { return TTML_Parse(&slot, nullptr, 0); }, &status);
    const uint32_t nodeCount = slot.nodeCount;
    slot.dataBuf = libraryBuffer;
    slot.dataCapacity = libraryCapacity;
    slot.dataLength = 0;
    pthread_mutex_unlock(&slot.lock);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(nodeCount, 1u);
    EXPECT_EQ(bytes, document + "GGGGGGGG");
    EXPECT_EQ(SUB_Parse_Destroy(handle), 0);
}

}  // namespace
}  // namespace qeb_test
