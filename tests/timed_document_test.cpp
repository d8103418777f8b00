// The generated documents' own writer: every time it writes reads back as
// the milliseconds it was asked for, so an expected conversion the tests
// compare with is the library's reading of the text, not a near miss.
#include "support/timed_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/library_fixture.h"
#include "support/stdout_capture.h"
#include "ttml/time_expression.h"

namespace qeb_test {
namespace {

int64_t readBack(const std::string &written) {
    int64_t ms = 0;
    const std::string printed = printedBy([&] { return qeb::ParseTimeExpression(written.c_str()); }, &ms);
    EXPECT_EQ(printed, "") << written;
    return ms;
}

TEST(TimedDocumentWriter, ClockTimesOfWholeFramesReadBackExactly) {
    for (const int64_t second : {int64_t{0}, int64_t{59}, int64_t{3599}, int64_t{86399}, int64_t{99 * 3600 + 59}}) {
        for (int64_t frame = 0; frame < 30; ++frame) {
            const int64_t ms = second * 1000 + frame * 1000 / 30;
            EXPECT_EQ(readBack(clockTime(ms)), ms) << clockTime(ms);
        }
    }
}

TEST(TimedDocumentWriter, OffsetTimesOfWholeTenthsReadBackExactly) {
    for (int64_t tenths = 0; tenths < 1000; ++tenths) {
        EXPECT_EQ(readBack(offsetTime(tenths * 100)), tenths * 100) << offsetTime(tenths * 100);
    }
}

class TimedDocumentWriterTest : public LibraryTest {};

// What the writer expects is what the library hands out: element numbers
// past inner elements, the offset in the starts, no cue for a paragraph
// whose times are refused, its pairs all the same.
TEST_F(TimedDocumentWriterTest, ExpectsWhatTheLibraryHandsOut) {
    TimedDocumentWriter writer(250);
    writer.structure("<tt xml:lang=\"en\"><body>", 2, {{1, "xml:lang", "en"}});
    TimedParagraph timed;
    timed.begin = {1500, TimeForm::Offset};
    timed.end = {3033, TimeForm::Clock};
    timed.before = {plainAttribute("xml:id", "a")};
    timed.after = {{"title", "&lt;t", "<t"}};
    timed.endFirst = true;
    timed.content = "x <span style=\"s\">y</span>";
    timed.text = "x";
    timed.innerElements = 1;
    timed.innerPairs = {{1, "style", "s"}};
    writer.paragraph(timed);
    TimedParagraph refused;  // begin after end: pairs but no cue
    refused.begin = {2000, TimeForm::Clock};
    refused.end = {1000, TimeForm::Clock};
    refused.after = {plainAttribute("style", "s2")};
    refused.content = "z";
    refused.text = "z";
    writer.paragraph(refused);
    TimedParagraph textless;  // no text: its times are pairs
    textless.begin = {1000, TimeForm::Offset};
    textless.end = {2000, TimeForm::Offset};
    textless.content = "<span/>";
    textless.innerElements = 1;
    writer.paragraph(textless);
    writer.structure("</body></tt>");

    const GeneratedDocument &document = writer.document();
    EXPECT_EQ(document.text,
              "<tt xml:lang=\"en\"><body>"
              "<p xml:id=\"a\" end=\"00:00:03:01\" begin=\"1.5s\" title=\"&lt;t\">x <span style=\"s\">y</span></p>"
              "<p begin=\"00:00:02:00\" end=\"00:00:01:00\" style=\"s2\">z</p>"
              "<p begin=\"1.0s\" end=\"2.0s\"><span/></p>"
              "</body></tt>");
    EXPECT_EQ(document.expected.cues, (std::vector<Cue>{{1750, 1533, "x", 3}}));
    EXPECT_EQ(document.expected.pairs, (std::vector<Pair>{{1, "xml:lang", "en"},
                                                          {3, "xml:id", "a"},
                                                          {3, "title", "<t"},
                                                          {4, "style", "s"},
                                                          {5, "style", "s2"},
                                                          {6, "begin", "1.0s"},
                                                          {6, "end", "2.0s"}}));
    const ReadResult result = convert(document.text, 250);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.cues, document.expected.cues);
    EXPECT_EQ(result.pairs, document.expected.pairs);
}

}  // namespace
}  // namespace qeb_test
