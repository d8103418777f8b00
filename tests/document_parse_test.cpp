// Document parse: refusals of the slot and of the text, sizing the arrays
// before storing, keeping results on failure, and bounding the text the XML
// reader sees.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qeb_subparse.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"
#include "support/timed_document.h"

namespace qeb_test {
namespace {

class DocumentParseTest : public LibraryTest {};

// Cue i runs from second i for half a second (clock times: offset times
// stop at 99 seconds).
std::string paragraphs(int count, const std::vector<Attribute> &extraAttributes = {}) {
    TimedDocumentWriter body;
    for (int i = 0; i < count; ++i) {
        TimedParagraph p;
        p.begin = {i * 1000, TimeForm::Clock};
        p.end = {i * 1000 + 500, TimeForm::Clock};
        p.after = extraAttributes;
        p.content = "cue " + std::to_string(i);
        body.paragraph(p);
    }
    return body.document().text;
}

TEST_F(DocumentParseTest, RefusesMissingSlotOrData) {
    int32_t status = 0;
    EXPECT_EQ(printedBy([] { return TTML_Parse(nullptr, nullptr, 0); }, &status), "pointer is null!");
    EXPECT_EQ(status, -1);

    SubProtocolSlot slot{};
    EXPECT_EQ(printedBy([&] { return TTML_Parse(&slot, nullptr, 0); }, &status), "orginal data is invalid!");
    EXPECT_EQ(status, -1);
    uint8_t byte = 0;
    slot.dataBuf = &byte;
    EXPECT_EQ(printedBy([&] { return TTML_Parse(&slot, nullptr, 0); }, &status), "orginal data is invalid!");
    EXPECT_EQ(status, -1);
}

TEST_F(DocumentParseTest, FailuresThroughTheReadCycle) {
    struct Case {
        const char *name;
        std::string document;
        std::string printed;
    } cases[] = {
        {"first byte NUL", std::string("\0<tt/>", 6), kXmlRefused},
        {"only blanks", "   \n", kXmlRefused},
        {"comment only", "<!-- nothing here -->", "call _TTML_Dump_Element failed!prase data failed:ffffffff!\n"},
        {"declaration only", "<?xml version=\"1.0\"?>", "call _TTML_Dump_Element failed!prase data failed:ffffffff!\n"},
        {"unclosed element", "<tt><body>", kXmlRefused},
        {"mismatched end tag", "<tt><p>x</q></tt>", kXmlRefused},
        {"duplicate attribute", "<tt><p begin=\"1.0s\" begin=\"2.0s\" end=\"3.0s\">x</p></tt>",
         kXmlRefused},
        {"unterminated attribute", "<tt a=\"x></tt>", kXmlRefused},
    };
    const uint32_t handle = openHandle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(send(handle, c.document), 0);
        const ReadResult result = read(handle);
        EXPECT_EQ(result.status, -1);
        EXPECT_EQ(escaped(result.printed), escaped(c.printed));
    }
}

TEST_F(DocumentParseTest, FailureKeepsTheLastResultsInTheSlot) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, ttmlDocument(paragraphs(3, {plainAttribute("style", "s")}))), 0);
    ASSERT_EQ(read(handle).cues.size(), 3u);
    ASSERT_EQ(send(handle, "<tt><p>broken</tt>"), 0);
    EXPECT_EQ(read(handle).status, -1);
    EXPECT_EQ(subProtocol[handle].nodeCount, 3u);
    EXPECT_EQ(subProtocol[handle].keyValueCount, 3u);
    ASSERT_EQ(send(handle, "<!-- no root -->"), 0);
    EXPECT_EQ(read(handle).status, -1);
    EXPECT_EQ(subProtocol[handle].nodeCount, 3u);
}

TEST_F(DocumentParseTest, ArraysGrowToExactlyTheCountedSize) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, ttmlDocument(paragraphs(300))), 0);
    const ReadResult result = read(handle);
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.cues.size(), 300u);
    EXPECT_EQ(result.cues[299], (Cue{299000, 500, "cue 299", 303}));
    EXPECT_EQ(subProtocol[handle].nodeCapacity, 300u);
    // 600 attributes, all times, none stored, still counted.
    EXPECT_EQ(subProtocol[handle].keyValueCapacity, 600u);
    EXPECT_EQ(result.pairs.size(), 0u);

    // A smaller document reuses the larger arrays.
    ASSERT_EQ(send(handle, ttmlDocument(paragraphs(100))), 0);
    ASSERT_EQ(read(handle).cues.size(), 100u);
    EXPECT_EQ(subProtocol[handle].nodeCapacity, 300u);
    EXPECT_EQ(subProtocol[handle].keyValueCapacity, 600u);
}

TEST_F(DocumentParseTest, AddedEntriesStartZeroed) {
    // 260 cues and 40 texts without times: 300 entries, 40 never filled.
    std::string untimed;
    for (int i = 0; i < 40; ++i) untimed += "<p>untimed</p>";
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, ttmlDocument(paragraphs(260) + untimed)), 0);
    ASSERT_EQ(read(handle).cues.size(), 260u);
    ASSERT_EQ(subProtocol[handle].nodeCapacity, 300u);
    for (uint32_t i = 260; i < 300; ++i) {
        const SubNode &entry = subProtocol[handle].nodes[i];
        EXPECT_TRUE(entry.text == nullptr && entry.textCapacity == 0 && entry.textSize == 0 && entry.startMs == 0 &&
                    entry.elementIndex == 0)
            << i;
    }
}

TEST_F(DocumentParseTest, ThousandAttributesGrowThePairArray) {
    std::string attributes;
    for (int i = 0; i < 1000; ++i) attributes += " a" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    const ReadResult result = convert("<tt" + attributes + "><body/></tt>");
    ASSERT_EQ(result.status, 0);
    ASSERT_EQ(result.pairs.size(), 1000u);
    EXPECT_EQ(result.pairs[999], (Pair{1, "a999", "v999"}));
}

// The XML reader, reading UTF-8 text, copies a lead byte together with the
// bytes of its sequence and moves on by the sequence length, even over the
// NUL that ends the text. The text must end where it ends, whatever bytes
// are behind it in the buffer.
std::string unfinishedUtf8Document(bool withBom, const char *leadByte) {
    const std::string head = withBom ? "\xef\xbb\xbf<tt>" : "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tt>";
    return head + "<p begin=\"1.0s\" end=\"2.0s\">new" + leadByte;
}

// Bytes that complete the unfinished document with a cue of their own when
// the reader goes on `skipped` bytes after its end.
std::string tailWithCue(size_t documentLength, size_t skipped) {
    return std::string(documentLength + skipped, ' ') + "</p><p begin=\"7.0s\" end=\"8.0s\">EARLIER</p></tt>";
}

TEST_F(DocumentParseTest, TextEndingInALeadByteYieldsNothingOfAnEarlierDocument) {
    const uint32_t handle = openHandle();
    struct Case {
        const char *leadByte;
        size_t sequenceLength;
    } cases[] = {{"\xc3", 2}, {"\xe2", 3}, {"\xf0", 4}};
    for (const Case &c : cases) {
        for (bool withBom : {true, false}) {
            SCOPED_TRACE(escaped(c.leadByte) + (withBom ? " with BOM" : " with declaration"));
            const std::string document = unfinishedUtf8Document(withBom, c.leadByte);
            // Leave an earlier, longer text in the buffer, then drop it.
            ASSERT_EQ(send(handle, tailWithCue(document.size(), c.sequenceLength - 1)), 0);
            ASSERT_EQ(SUB_Parse_Reset(handle), 0);
            ASSERT_EQ(send(handle, document), 0);
            const ReadResult result = read(handle);
            EXPECT_EQ(result.status, -1);
            EXPECT_EQ(result.printed, kXmlRefused);
        }
    }
}

TEST_F(DocumentParseTest, TextEndsAtAnInnerNul) {
    const uint32_t handle = openHandle();
    for (bool withBom : {true, false}) {
        SCOPED_TRACE(withBom ? "with BOM" : "with declaration");
        const std::string document = unfinishedUtf8Document(withBom, "\xc3");
        const std::string hidden = "</p><p begin=\"3.0s\" end=\"4.0s\">hidden</p></tt>";
        ASSERT_EQ(send(handle, document + std::string(1, '\0') + hidden), 0);
        EXPECT_EQ(read(handle).status, -1);
        ASSERT_EQ(send(handle, document + std::string(2, '\0') + hidden), 0);
        EXPECT_EQ(read(handle).status, -1);
    }
    // A complete document followed by a NUL and junk converts as itself.
    const std::string good = "<tt><p begin=\"1.0s\" end=\"2.0s\">a</p></tt>";
    ASSERT_EQ(send(handle, good + std::string(1, '\0') + "<junk"), 0);
    const ReadResult clean = read(handle);
    ASSERT_EQ(clean.status, 0);
    EXPECT_EQ(clean.cues, (std::vector<Cue>{{1000, 1000, "a", 2}}));
}

}  // namespace
}  // namespace qeb_test
