// Buffer reuse across read cycles: once a handle has converted a document,
// a document of the same shape (no more cues or pairs, no longer strings,
// no more bytes) is sent and converted without one heap allocation of the
// library's own; only TinyXML allocates, for its tree. Each growth that a
// larger document does need is exactly one allocation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qeb_subparse.h"
#include "support/alloc_hook.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"
#include "support/timed_document.h"

namespace qeb_test {
namespace {

struct CueShape {
    uint32_t count;
    std::string text;     // text of every cue but the last
    std::string lastText;
    std::string style;    // value of every cue's style attribute
    uint32_t padding;     // bytes of white space ahead of the body
};

// A document of `shape.count` cues, each with an id, clock or offset times
// by turns, a style, an entity and a line-break tag.
std::string cueDocument(const CueShape &shape) {
    TimedDocumentWriter body;
    body.structure(std::string(shape.padding, ' '));
    for (uint32_t i = 0; i < shape.count; ++i) {
        const int64_t second = (i % 10) * 1000;
        const TimeForm form = i % 2 == 0 ? TimeForm::Clock : TimeForm::Offset;
        TimedParagraph p;
        p.begin = {second, form};
        p.end = {second + 500, form};
        p.before.push_back(plainAttribute("xml:id", "c" + std::to_string(i % 10)));
        p.after.push_back(plainAttribute("style", shape.style));
        p.content = (i + 1 == shape.count ? shape.lastText : shape.text) + " &amp;<br/>more";
        body.paragraph(p);
    }
    return ttmlDocument(body.document().text);
}

struct CycleResult {
    int32_t status = -1;
    uint32_t cues = 0;
    uint32_t pairs = 0;
    std::string lastCueText;
    uint64_t cHeapAllocations = 0;
    uint64_t allAllocations = 0;
    std::string printed;
};

// SendData of the whole document and ReadSubNodes, counting the
// allocations of exactly these two calls.
CycleResult countedCycle(uint32_t handle, const std::string &document) {
    std::vector<char> piece(document.begin(), document.end());
    HandedOut handedOut;
    CycleResult result;
    StdoutCapture capture;
    armAllocationHook(0);
    if (SUB_Parse_SendData(handle, piece.data(), static_cast<uint32_t>(piece.size())) == 0)
        handedOut = readSubNodes(handle);
    disarmAllocationHook();
    result.status = handedOut.status;
    result.cues = handedOut.nodeCount;
    result.pairs = handedOut.pairCount;
    result.cHeapAllocations = cHeapAllocationsCounted();
    result.allAllocations = allocationsCounted();
    result.printed = capture.finish();
    if (result.status == 0 && result.cues > 0) result.lastCueText = handedOut.nodes[result.cues - 1].text;
    return result;
}

class BufferReuseTest : public LibraryTest {};

TEST_F(BufferReuseTest, SecondCycleAllocatesOnlyWhatTheDocumentOutgrew) {
    const std::string text(40, 'w');
    const struct Case {
        const char *name;
        CueShape first;
        CueShape second;
        uint64_t cHeapAllocations;  // of the library's own in the second cycle
    } cases[] = {
        {"the same document", {300, text, text, "s1", 20000}, {300, text, text, "s1", 20000}, 0},
        {"other texts of the same lengths", {300, text, text, "s1", 0}, {300, std::string(40, 'v'), text, "s2", 0}, 0},
        {"fewer cues, shorter strings", {300, text, text, "s12", 20000}, {200, "short", "x", "s", 100}, 0},
        {"within the first arrays", {10, text, text, "s1", 0}, {10, text, text, "s1", 0}, 0},
        {"one cue text a byte longer", {300, text, text, "s1", 1}, {300, text, text + "w", "s1", 0}, 1},
        {"every style a byte longer", {5, text, text, "s1", 0}, {5, text, text, "s12", 0}, 5},
        {"one byte more of document", {300, text, text, "s1", 20000}, {300, text, text, "s1", 20001}, 1},
                // The input buffer, both arrays, the new cue's text, its two pairs' keys and values.
        {"one cue more than the arrays hold", {300, text, text, "s1", 0}, {301, text, text, "s1", 0}, 1 + 2 + 1 + 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t handle = openHandle();
        const CycleResult first = countedCycle(handle, cueDocument(c.first));
        ASSERT_EQ(first.status, 0);
        const CycleResult second = countedCycle(handle, cueDocument(c.second));
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.printed, "");
        EXPECT_EQ(second.cues, c.second.count);
        EXPECT_EQ(second.pairs, 2 * c.second.count);  // id and style of each cue
        EXPECT_EQ(second.lastCueText, c.second.lastText + " & more");
        EXPECT_EQ(second.cHeapAllocations, c.cHeapAllocations);
        // TinyXML's tree is allocated anew every cycle: the hook saw it.
        EXPECT_GT(second.allAllocations, second.cHeapAllocations + c.second.count);
        SUB_Parse_Destroy(handle);
    }
}

}  // namespace
}  // namespace qeb_test
