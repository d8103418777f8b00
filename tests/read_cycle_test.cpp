// Read cycle: handing out results, consuming the held input on success and
// failure, the time base, and the checks of SUB_Parse_ReadSubNodes.
#include <gtest/gtest.h>

#include <string>

#include "qeb_subparse.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"

namespace qeb_test {
namespace {

// Adds nothing of its own: the derived name only titles the suite, while LibraryTest initialises
// the library before each test and tears it down after it.
class ReadCycleTest : public LibraryTest {};

// The first cue runs from 1000 to 2000 ms. The last field of the second cue's clock times counts
// frames, 30 to the second, so 00:00:04:15 is 4500 ms and the cue lasts 1500 ms.
const std::string kTwoCues = ttmlDocument(
    "<p begin=\"1.0s\" end=\"2.0s\">one</p>"
    "<p begin=\"00:00:03:00\" end=\"00:00:04:15\">two</p>");

TEST_F(ReadCycleTest, HandsOutTheSlotsArraysAndConsumesTheInput) {
    const uint32_t handle = openHandle(250);
    ASSERT_EQ(send(handle, kTwoCues), 0);
    SubNode *nodes = nullptr;
    SubKeyValue *pairs = nullptr;
    uint32_t nodeCount = 99, pairCount = 99;
    int32_t status = -1;
    const std::string printed = printedBy(
        [&] { return SUB_Parse_ReadSubNodes(handle, 10000, &nodes, &nodeCount, &pairs, &pairCount); }, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(printed, "");
    // Addresses are compared, not contents: the call hands out the slot's own arrays, so the
    // caller does not own them and must copy what has to outlive the next call on the handle.
    EXPECT_EQ(nodes, subProtocol[handle].nodes);
    EXPECT_EQ(pairs, subProtocol[handle].keyValues);
    ASSERT_EQ(nodeCount, 2u);
    // The paragraphs carry only begin and end, which become cue times and are not reported as
    // pairs. The preset of 99 shows that the zero was written by the call.
    EXPECT_EQ(pairCount, 0u);
    // A start is the cue's own time plus the handle's offset plus the time base: 1000 + 250 +
    // 10000 = 11250. A duration is end minus begin, so neither shift changes it.
    EXPECT_EQ(nodes[0].startMs, 11250);
    EXPECT_EQ(nodes[0].durationMs, 1000);
    EXPECT_EQ(nodes[1].startMs, 13250);
    EXPECT_EQ(nodes[1].durationMs, 1500);
    EXPECT_EQ(subProtocol[handle].dataLength, 0u);

    // Nothing new: no data, and the outputs are left alone.
    SubNode *keptNodes = reinterpret_cast<SubNode *>(0x1);
    // Like the pointer 0x1, which must not be dereferenced, 42 is a marker that would show any
    // write by the refused call.
    uint32_t keptCount = 42;
    EXPECT_EQ(printedBy([&] { return SUB_Parse_ReadSubNodes(handle, 0, &keptNodes, &keptCount, &pairs, &pairCount); },
                        &status),
              "no data here!\n");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(keptNodes, reinterpret_cast<SubNode *>(0x1));
    EXPECT_EQ(keptCount, 42u);
}

TEST_F(ReadCycleTest, FailedConversionReportsZeroCountsAndConsumesTheInput) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, kTwoCues), 0);
    // This successful read leaves two cues in the slot, so the failing read below must report zero
    // itself and not repeat the earlier count.
    ASSERT_EQ(read(handle).cues.size(), 2u);

    // The p element is not closed before body ends, so the text is not well-formed XML and the
    // conversion fails after the input was accepted.
    ASSERT_EQ(send(handle, "<tt><body><p begin=\"1.0s\" end=\"2.0s\">broken</body></tt>"), 0);
    SubNode *nodes = reinterpret_cast<SubNode *>(0x1);
    SubKeyValue *pairs = reinterpret_cast<SubKeyValue *>(0x2);
    uint32_t nodeCount = 9, pairCount = 9;
    int32_t status = 0;
    EXPECT_EQ(printedBy([&] { return SUB_Parse_ReadSubNodes(handle, 0, &nodes, &nodeCount, &pairs, &pairCount); },
                        &status),
              kXmlRefused);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(nodeCount, 0u);
    EXPECT_EQ(pairCount, 0u);
    // A failed conversion zeroes the counts but leaves both pointers as they were, so a caller has
    // to go by the status and the counts, not by the pointers.
    EXPECT_EQ(nodes, reinterpret_cast<SubNode *>(0x1));
    EXPECT_EQ(pairs, reinterpret_cast<SubKeyValue *>(0x2));
    EXPECT_EQ(subProtocol[handle].dataLength, 0u);

    // The next document is converted on its own.
    ASSERT_EQ(send(handle, ttmlDocument("<p begin=\"5.0s\" end=\"6.0s\">after</p>")), 0);
    ReadResult next = read(handle);
    ASSERT_EQ(next.status, 0);
    ASSERT_EQ(next.cues.size(), 1u);
    // Elements are numbered from 1 in document order: tt, body, div, then p as 4. The number would
    // be higher if counting carried on from the earlier documents.
    EXPECT_EQ(next.cues[0], (Cue{5000, 1000, "after", 4}));
}

TEST_F(ReadCycleTest, OtherParseResultsPrintInHex) {
    const uint32_t handle = openHandle();
    // The content does not matter; one byte is enough to get past the "no data here!" refusal and
    // reach the parse function.
    ASSERT_EQ(send(handle, "x"), 0);
    // Replacing the slot's function pointer gives a result other than 0 and -1. The read still
    // returns -1 and shows the real value only in its message, in hexadecimal without a prefix.
    subProtocol[handle].parseFn = [](SubProtocolSlot *, SubReadCallback, int64_t) -> int32_t { return 0x2a; };
    ReadResult result = read(handle);
    EXPECT_EQ(result.status, -1);
    EXPECT_EQ(result.printed, "prase data failed:2a!\n");
    EXPECT_EQ(subProtocol[handle].dataLength, 0u);
}

TEST_F(ReadCycleTest, ArgumentChecks) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, kTwoCues), 0);
    SubNode *nodes = nullptr;
    SubKeyValue *pairs = nullptr;
    uint32_t nodeCount = 0, pairCount = 0;
    struct Case {
        const char *name;
        SubNode **nodes;
        uint32_t *nodeCount;
        SubKeyValue **pairs;
        uint32_t *pairCount;
        // The number the message must carry: 368 for the two node outputs, 369 for the two pair
        // outputs. With all four null, 368 shows that the node outputs are checked first.
        int line;
    } cases[] = {
        {"nodes null", nullptr, &nodeCount, &pairs, &pairCount, 368},
        {"node count null", &nodes, nullptr, &pairs, &pairCount, 368},
        {"pairs null", &nodes, &nodeCount, nullptr, &pairCount, 369},
        {"pair count null", &nodes, &nodeCount, &pairs, nullptr, 369},
        {"all null", nullptr, nullptr, nullptr, nullptr, 368},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t status = 0;
        EXPECT_EQ(printedBy([&] { return SUB_Parse_ReadSubNodes(handle, 0, c.nodes, c.nodeCount, c.pairs, c.pairCount); },
                            &status),
                  "[SUB_Parse_ReadSubNodes,line:" + std::to_string(c.line) + "]pointer parameter is NULL.\n");
        EXPECT_EQ(status, -1);
    }
    // The input is still held after refused calls.
    EXPECT_EQ(read(handle).cues.size(), 2u);
}

TEST_F(ReadCycleTest, DocumentInPiecesEqualsDocumentInOne) {
    const std::string document = ttmlDocument(
        "<p begin=\"1.0s\" end=\"2.0s\" style=\"s\">a\nb</p><p begin=\"2.0s\" end=\"3.5s\">c &amp; d</p>");
    // The baseline for every chunk size. Its texts are checked first, so that the pieces are not
    // compared with a wrong conversion.
    const ReadResult whole = convert(document);
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(whole.cues.size(), 2u);
    EXPECT_EQ(whole.cues[0].text, "a b");
    EXPECT_EQ(whole.cues[1].text, "c & d");
    // The sizes make cuts fall inside tags, attribute values and the entity. The document has no
    // <br/>, whose conversion depends on where the pieces are cut.
    for (size_t chunk : {1u, 2u, 3u, 7u, 64u}) {
        SCOPED_TRACE(chunk);
        const uint32_t handle = openHandle();
        for (size_t at = 0; at < document.size(); at += chunk) ASSERT_EQ(send(handle, document.substr(at, chunk)), 0);
        const ReadResult pieces = read(handle);
        ASSERT_EQ(pieces.status, 0);
        EXPECT_EQ(pieces.cues, whole.cues);
        EXPECT_EQ(pieces.pairs, whole.pairs);
        SUB_Parse_Destroy(handle);
    }
}

}  // namespace
}  // namespace qeb_test
