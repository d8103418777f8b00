/*
 * Drives the library through the sequence init, create, send, read, destroy and deinit, checking
 * the side conditions on the way. Calls that may print run under a stdout capture, so that tests
 * can compare messages as well as statuses. Results are copied out of the library's arrays before
 * anything else touches the handle. The stream operators let a failed comparison show cues and
 * pairs in readable form.
 */
#include "support/library_fixture.h"

#include <ostream>
#include <utility>

#include "support/stdout_capture.h"

namespace qeb_test {

std::ostream &operator<<(std::ostream &os, const Cue &cue) {
    return os << "{start " << cue.startMs << ", duration " << cue.durationMs << ", \"" << escaped(cue.text)
              << "\", element " << cue.elementIndex << "}";
}

std::ostream &operator<<(std::ostream &os, const Pair &pair) {
    return os << "{element " << pair.elementIndex << ", " << pair.key << "=\"" << escaped(pair.value) << "\"}";
}

void LibraryTest::SetUp() { ASSERT_EQ(SUB_Parse_Init(), 0); }

// Handles go first, while the library is still initialised. Both conditions let a test destroy
// handles or shut the library down itself without a second call here.
void LibraryTest::TearDown() {
    for (uint32_t handle = 0; handle < SUB_PARSE_MAX_HANDLES; ++handle) {
        if (subProtocol[handle].inUse != 0) SUB_Parse_Destroy(handle);
    }
    if (g_subParseInited != 0) SUB_Parse_DeInit();
}

uint32_t LibraryTest::openHandle(int32_t timeOffsetMs) {
    SubCreateAttr attr{};
    attr.timeOffsetMs = timeOffsetMs;
    uint32_t handle = UINT32_MAX;
    int32_t status = -1;
    const std::string printed = printedBy([&] { return SUB_Parse_Create(&attr, &handle); }, &status);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one. After a failure the test therefore runs on with the returned handle.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed, "");
    return handle;
}

int32_t LibraryTest::send(uint32_t handle, const std::string &text) {
    std::vector<char> piece(text.begin(), text.end());
    return SUB_Parse_SendData(handle, piece.data(), static_cast<uint32_t>(piece.size()));
}

ReadResult LibraryTest::read(uint32_t handle, int64_t timeBaseMs) {
    ReadResult result;
    const uint32_t unwritten = 7;  // a count the call must overwrite or leave
    HandedOut out;
    result.printed = printedBy([&] { return readSubNodes(handle, timeBaseMs, unwritten); }, &out);
    result.status = out.status;
    if (result.status != 0) {
        // A conversion that failed writes 0 to both counts; a call refused
        // before converting ("no data here!") leaves them alone.
        const bool converted = result.printed.find("prase data failed:") != std::string::npos;
        EXPECT_EQ(out.nodeCount, converted ? 0u : unwritten);
        EXPECT_EQ(out.pairCount, converted ? 0u : unwritten);
        return result;
    }
    Conversion copied = checkedCopy(out);
    result.cues = std::move(copied.cues);
    result.pairs = std::move(copied.pairs);
    return result;
}

// Sizes count the terminating null: "after" has five characters and needs a textSize of 6. A
// mismatch is recorded as a test failure, but the copy is still made and returned.
Conversion checkedCopy(const HandedOut &handedOut) {
    for (uint32_t i = 0; i < handedOut.nodeCount; ++i) {
        const SubNode &n = handedOut.nodes[i];
        EXPECT_EQ(n.textSize, std::string(n.text).size() + 1);
        EXPECT_LE(n.textSize, n.textCapacity);
    }
    for (uint32_t i = 0; i < handedOut.pairCount; ++i) {
        const SubKeyValue &kv = handedOut.pairs[i];
        EXPECT_EQ(kv.keySize, std::string(kv.key).size() + 1);
        EXPECT_EQ(kv.valueSize, std::string(kv.value).size() + 1);
        EXPECT_LE(kv.keySize, kv.keyCapacity);
        EXPECT_LE(kv.valueSize, kv.valueCapacity);
    }
    return conversionOf(handedOut);
}

ReadResult LibraryTest::convert(const std::string &document, int32_t timeOffsetMs, int64_t timeBaseMs) {
    const uint32_t handle = openHandle(timeOffsetMs);
    EXPECT_EQ(send(handle, document), 0);
    ReadResult result = read(handle, timeBaseMs);
    // The handle can go now because read returned copies, not pointers into the slot.
    SUB_Parse_Destroy(handle);
    return result;
}

std::string ttmlDocument(const std::string &bodyContent) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<tt><body><div>" +
           bodyContent + "</div></body></tt>\n";
}

}  // namespace qeb_test
