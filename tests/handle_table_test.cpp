// Handle table: set-up and tear-down, opening and closing handles, reset,
// the quit flag, and the checks and messages the handle-taking entry points
// share.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "qeb_subparse.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"

namespace qeb_test {
namespace {

// Drives the subtitle library through its C interface and checks each step three ways: by the
// returned status, by the text printed to stdout, and by looking straight into the global
// subProtocol table. A handle is the index of a slot in that table, so a test opens one, passes it
// to the calls and then reads the same slot's fields. The tests lean on the fixture for a library
// that is already initialised and has no slot open, which is why the first handle is expected to
// be 0. Refused calls are run inside printedBy, which returns the printed text and stores the
// status, so both can be compared exactly, including the line numbers in the messages.
class HandleTableTest : public LibraryTest {};

// Compares byte by byte, so padding inside a struct array must be zero too, not just its named
// fields. A size of 0 gives true without touching the pointer; any other size needs that many
// readable bytes.
bool allZero(const void *bytes, size_t size) {
    const unsigned char *p = static_cast<const unsigned char *>(bytes);
    for (size_t i = 0; i < size; ++i)
        if (p[i] != 0) return false;
    return true;
}

TEST_F(HandleTableTest, FreshSlotHasInitialBuffersAndZeroedEntries) {
    SubCreateAttr attr{};
    attr.readCallbackArg = 7;
    attr.timeOffsetMs = -250;
    attr.userValue = 0xdeadbeef;
    // Starts at a value no slot can have, so the later check for 0 shows that creation wrote the
    // handle.
    uint32_t handle = 99;
    ASSERT_EQ(SUB_Parse_Create(&attr, &handle), 0);
    // Stops the test on a mismatch, because the handle indexes the slot table next.
    ASSERT_EQ(handle, 0u);
    const SubProtocolSlot &slot = subProtocol[handle];
    EXPECT_EQ(slot.inUse, 1u);
    EXPECT_EQ(slot.subType, 0);
    EXPECT_EQ(slot.parseFn, &TTML_Parse);
    EXPECT_EQ(slot.dataLength, 0u);
    EXPECT_EQ(slot.dataCapacity, 16384u);
    EXPECT_NE(slot.dataBuf, nullptr);
    EXPECT_EQ(slot.nodeCapacity, 256u);
    EXPECT_EQ(slot.nodeCount, 0u);
    EXPECT_EQ(slot.keyValueCapacity, 256u);
    EXPECT_EQ(slot.keyValueCount, 0u);
    EXPECT_TRUE(allZero(slot.nodes, 256 * sizeof(SubNode)));
    EXPECT_TRUE(allZero(slot.keyValues, 256 * sizeof(SubKeyValue)));
    EXPECT_EQ(slot.readCallbackArg, 7u);
    EXPECT_EQ(slot.timeOffsetMs, -250);
    EXPECT_EQ(slot.userValue, 0xdeadbeefu);
    EXPECT_EQ(slot.quitRequested, 0u);
}

TEST_F(HandleTableTest, SixteenHandlesThenTheTableIsFull) {
    // Slots are handed out in ascending order, 0 to 15, which leaves none for the next request.
    for (uint32_t expected = 0; expected < 16; ++expected) EXPECT_EQ(openHandle(), expected);
    SubCreateAttr attr{};
    // An arbitrary marker: a refused creation must leave the caller's handle as it was.
    uint32_t handle = 1234;
    int32_t status = 0;
    EXPECT_EQ(printedBy([&] { return SUB_Parse_Create(&attr, &handle); }, &status), "the sub num is max:16\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(handle, 1234u);
}

TEST_F(HandleTableTest, FreedSlotIsReusedLowestFirst) {
    EXPECT_EQ(openHandle(), 0u);
    EXPECT_EQ(openHandle(), 1u);
    EXPECT_EQ(openHandle(), 2u);
    // Slots 1 and 2 stay open, so the next creation must fill the gap at 0 and the one after it
    // has to skip to 3.
    ASSERT_EQ(SUB_Parse_Destroy(0), 0);
    EXPECT_EQ(openHandle(), 0u);
    EXPECT_EQ(openHandle(), 3u);
}

TEST_F(HandleTableTest, CreateRefusals) {
    SubCreateAttr ttml{};
    SubCreateAttr otherType{};
    otherType.subType = 1;
    SubCreateAttr negativeType{};
    negativeType.subType = -3;
    SubCreateAttr withCallback{};
    withCallback.readCallback = [] {};
    uint32_t handle = 77;

    // With both pointers null the message is the one for the attributes, which shows that they are
    // checked before the output handle. The type is echoed as a signed number, as the -3 row
    // shows.
    struct Case {
        const char *name;
        const SubCreateAttr *attr;
        uint32_t *outHandle;
        std::string printed;
    } cases[] = {
        {"attr null", nullptr, &handle, "[SUB_Parse_Create,line:96]pointer parameter is NULL.\n"},
        {"outHandle null", &ttml, nullptr, "[SUB_Parse_Create,line:97]pointer parameter is NULL.\n"},
        {"both null", nullptr, nullptr, "[SUB_Parse_Create,line:96]pointer parameter is NULL.\n"},
        {"type 1", &otherType, &handle, "do not surpport subtitle type:1\n.\n"},
        {"negative type", &negativeType, &handle, "do not surpport subtitle type:-3\n.\n"},
        {"read callback", &withCallback, &handle, "ttml do not surport read data in callback!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t status = 0;
        EXPECT_EQ(printedBy([&] { return SUB_Parse_Create(c.attr, c.outHandle); }, &status), c.printed);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(handle, 77u);
    }
    // The refused callback claimed slot 0 and left it free.
    EXPECT_EQ(subProtocol[0].inUse, 0u);
    EXPECT_EQ(subProtocol[0].dataBuf, nullptr);
    // Had the refused callback kept its slot, this would return 1.
    EXPECT_EQ(openHandle(), 0u);
}

TEST_F(HandleTableTest, DestroyReleasesAndMarksTheSlot) {
    SubCreateAttr attr{};
    attr.readCallbackArg = 7;
    attr.timeOffsetMs = 40;
    attr.userValue = 0xdeadbeef;
    uint32_t handle = UINT32_MAX;
    int32_t created = -1;
    EXPECT_EQ(printedBy([&] { return SUB_Parse_Create(&attr, &handle); }, &created), "");
    ASSERT_EQ(created, 0);
    // One cue with one style attribute gives one node and one key-value pair, the counts still
    // expected after the slot is destroyed.
    ASSERT_EQ(send(handle, ttmlDocument("<p begin=\"1.0s\" end=\"2.0s\" style=\"s1\">Hi</p>")), 0);
    ASSERT_EQ(read(handle).status, 0);
    ASSERT_EQ(SUB_Parse_Destroy(handle), 0);
    const SubProtocolSlot &slot = subProtocol[handle];
    EXPECT_EQ(slot.inUse, 0u);
    // A destroyed slot carries type 1, which creation refuses, instead of the 0 that an open TTML
    // slot has.
    EXPECT_EQ(slot.subType, 1);
    EXPECT_EQ(slot.dataBuf, nullptr);
    EXPECT_EQ(slot.nodes, nullptr);
    EXPECT_EQ(slot.keyValues, nullptr);
    EXPECT_EQ(slot.timeOffsetMs, 0);
    EXPECT_EQ(slot.readCallback, nullptr);
    EXPECT_EQ(slot.readCallbackArg, 0u);
    EXPECT_EQ(slot.userValue, 0u);
    // Counts and capacities are left as they were.
    EXPECT_EQ(slot.nodeCount, 1u);
    EXPECT_EQ(slot.keyValueCount, 1u);
    EXPECT_EQ(slot.nodeCapacity, 256u);

    int32_t status = 0;
    // The buffers are already gone, so a second destroy has to stop at the in-use check instead of
    // releasing them again.
    EXPECT_EQ(printedBy([&] { return SUB_Parse_Destroy(handle); }, &status), "protocol not in use!\n");
    EXPECT_EQ(status, -1);
}

TEST_F(HandleTableTest, ResetDropsHeldInputButKeepsResults) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, ttmlDocument("<p begin=\"1.0s\" end=\"2.0s\">Hi</p>")), 0);
    ASSERT_EQ(read(handle).status, 0);
    // Leaves an unfinished document in the buffer. Pieces are appended, so without the reset the
    // next document would land behind this fragment.
    ASSERT_EQ(send(handle, "<tt>half a docu"), 0);
    ASSERT_EQ(SUB_Parse_Reset(handle), 0);
    EXPECT_EQ(subProtocol[handle].dataLength, 0u);
    EXPECT_EQ(subProtocol[handle].nodeCount, 1u);
    EXPECT_EQ(read(handle).printed, "no data here!\n");
    ASSERT_EQ(send(handle, ttmlDocument("<p begin=\"3.0s\" end=\"4.0s\">Again</p>")), 0);
    ReadResult again = read(handle);
    ASSERT_EQ(again.status, 0);
    ASSERT_EQ(again.cues.size(), 1u);
    EXPECT_EQ(again.cues[0].text, "Again");
}

TEST_F(HandleTableTest, QuickQuitRaisesTheFlagWithoutTheLock) {
    const uint32_t handle = openHandle();
    // Held lock: the request must still return at once.
    pthread_mutex_lock(&subProtocol[handle].lock);
    EXPECT_EQ(SUB_Parse_QuickQuitRequest(handle), 0);
    pthread_mutex_unlock(&subProtocol[handle].lock);
    EXPECT_EQ(subProtocol[handle].quitRequested, 1u);
    // Only creation clears it again.
    ASSERT_EQ(SUB_Parse_Destroy(handle), 0);
    EXPECT_EQ(subProtocol[handle].quitRequested, 1u);
    // The same slot has to come back, or the next check would read the flag of a different one.
    EXPECT_EQ(openHandle(), handle);
    EXPECT_EQ(subProtocol[handle].quitRequested, 0u);

    int32_t status = 0;
    EXPECT_EQ(printedBy([&] { return SUB_Parse_QuickQuitRequest(5); }, &status), "protocol not in use!\n");
    EXPECT_EQ(status, -1);
}

// The common checks, in order, for every handle-taking entry point.
struct EntryPoint {
    // The name as it appears in the message, which for the QEB_SVR_ calls is the name without that
    // prefix.
    const char *name;
    int badHandleLine;
    int notInitedLine;
    // Takes only the handle; the other arguments are fixed inside each lambda.
    std::function<int32_t(uint32_t)> call;
};

// Lists each call twice, plain and with the QEB_SVR_ prefix, with the same expected name and line
// numbers, so both forms must report identically.
std::vector<EntryPoint> handleEntryPoints() {
    // A writable array, since SUB_Parse_SendData may rewrite the bytes it is given. Static storage
    // lets the lambdas use it without a capture and after this function has returned. The length 5
    // passed with it leaves out the terminator.
    static char piece[] = "<tt/>";
    static SubNode *nodes;
    static SubKeyValue *pairs;
    static uint32_t nodeCount, pairCount;
    return {
        {"SUB_Parse_Destroy", 201, 202, [](uint32_t h) { return SUB_Parse_Destroy(h); }},
        {"SUB_Parse_SendData", 286, 287, [](uint32_t h) { return SUB_Parse_SendData(h, piece, 5); }},
        {"SUB_Parse_Reset", 341, 342, [](uint32_t h) { return SUB_Parse_Reset(h); }},
        {"SUB_Parse_ReadSubNodes", 366, 367,
         [](uint32_t h) { return SUB_Parse_ReadSubNodes(h, 0, &nodes, &nodeCount, &pairs, &pairCount); }},
        {"SUB_Parse_QuickQuitRequest", 420, 421, [](uint32_t h) { return SUB_Parse_QuickQuitRequest(h); }},
        {"SUB_Parse_Destroy", 201, 202, [](uint32_t h) { return QEB_SVR_SUB_Parse_Destroy(h); }},
        {"SUB_Parse_SendData", 286, 287, [](uint32_t h) { return QEB_SVR_SUB_Parse_SendData(h, piece, 5); }},
        {"SUB_Parse_Reset", 341, 342, [](uint32_t h) { return QEB_SVR_SUB_Parse_Reset(h); }},
        {"SUB_Parse_ReadSubNodes", 366, 367,
         [](uint32_t h) { return QEB_SVR_SUB_Parse_ReadSubNodes(h, 0, &nodes, &nodeCount, &pairs, &pairCount); }},
        {"SUB_Parse_QuickQuitRequest", 420, 421, [](uint32_t h) { return QEB_SVR_SUB_Parse_QuickQuitRequest(h); }},
    };
}

TEST_F(HandleTableTest, CommonChecksInOrder) {
    for (const EntryPoint &entry : handleEntryPoints()) {
        SCOPED_TRACE(entry.name);
        const std::string prefix = std::string("[") + entry.name + ",line:";
        int32_t status = 0;
        // The table ends at slot 15, so 16 is the smallest invalid handle.
        EXPECT_EQ(printedBy([&] { return entry.call(16); }, &status),
                  prefix + std::to_string(entry.badHandleLine) + "],invalid handle number:16.\n");
        EXPECT_EQ(status, -1);
        // The message prints the handle as a signed number, so the largest unsigned value shows as
        // -1.
        EXPECT_EQ(printedBy([&] { return entry.call(UINT32_MAX); }, &status),
                  prefix + std::to_string(entry.badHandleLine) + "],invalid handle number:-1.\n");
        EXPECT_EQ(status, -1);
        // In range and initialised, but never opened, so only the in-use check can refuse it.
        EXPECT_EQ(printedBy([&] { return entry.call(3); }, &status), "protocol not in use!\n");
        EXPECT_EQ(status, -1);

        ASSERT_EQ(SUB_Parse_DeInit(), 0);
        // A bad handle is reported before the library state.
        EXPECT_EQ(printedBy([&] { return entry.call(20); }, &status),
                  prefix + std::to_string(entry.badHandleLine) + "],invalid handle number:20.\n");
        EXPECT_EQ(status, -1);
        // Slot 0 is not open either, yet the message is about initialisation, so that check comes
        // before the in-use one.
        EXPECT_EQ(printedBy([&] { return entry.call(0); }, &status),
                  prefix + std::to_string(entry.notInitedLine) + "]sub parase not init yet.\n");
        EXPECT_EQ(status, -1);
        // The next entry expects an initialised library again for its first three calls.
        ASSERT_EQ(SUB_Parse_Init(), 0);
    }
}

TEST_F(HandleTableTest, InitAndDeInitStates) {
    const uint32_t handle = openHandle();
    // A second Init keeps open handles.
    EXPECT_EQ(SUB_Parse_Init(), 0);
    EXPECT_EQ(subProtocol[handle].inUse, 1u);
    ASSERT_EQ(SUB_Parse_Destroy(handle), 0);

    EXPECT_EQ(QEB_SVR_SUB_Parse_DeInit(), 0);
    EXPECT_EQ(g_subParseInited, 0);
    int32_t status = 0;
    // Unlike a repeated Init, a repeated DeInit is an error.
    EXPECT_EQ(printedBy([] { return SUB_Parse_DeInit(); }, &status), "[SUB_Parse_DeInit,line:77]sub parase not init yet.\n");
    EXPECT_EQ(status, -1);
    SubCreateAttr attr{};
    uint32_t out = 0;
    EXPECT_EQ(printedBy([&] { return SUB_Parse_Create(&attr, &out); }, &status),
              "[SUB_Parse_Create,line:98]sub parase not init yet.\n");
    EXPECT_EQ(status, -1);
    // Pointer checks come before the library state.
    EXPECT_EQ(printedBy([&] { return SUB_Parse_Create(&attr, nullptr); }, &status),
              "[SUB_Parse_Create,line:97]pointer parameter is NULL.\n");
    EXPECT_EQ(QEB_SVR_SUB_Parse_Init(), 0);
    EXPECT_EQ(g_subParseInited, 1);
    // Creating through the prefixed call after the prefixed Init shows that both forms work on the
    // same library state.
    EXPECT_EQ(QEB_SVR_SUB_Parse_Create(&attr, &out), 0);
    EXPECT_EQ(out, 0u);
}

}  // namespace
}  // namespace qeb_test
