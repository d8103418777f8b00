// Element walk: numbering in pre-order, which elements become cues, which
// attributes become pairs, the refusal of bad times, and the cue start and
// duration sums.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qeb_subparse.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"

namespace qeb_test {
namespace {

class ElementWalkTest : public LibraryTest {};

// One document and everything its conversion must yield. A cue lists start, duration, text and
// element number, a pair lists element number, name and value. Every case expects status 0,
// because a refused time drops only its cue and not the document.
struct WalkCase {
    const char *name;
    std::string document;
    std::vector<Cue> cues;
    std::vector<Pair> pairs;
    // The whole output, compared exactly. Only the time stamp message ends in a newline, so the
    // messages before it run straight into it.
    std::string printed;
};

// Documents are bare elements here, so numbers start at the case's root.
const std::vector<WalkCase> &walkCases() {
    // A time that is absent counts as 0 and one that cannot be read as -1, so "end only" gives a
    // cue from 0 to 2000 while "unreadable begin" is refused. Times turn into pairs only on an
    // element without text of its own; a refused paragraph loses its times but keeps its other
    // attributes. Frames count as 1000/30 ms each, so 45 frames give 1500 and leave 1500 of
    // duration before an end at 3000.
    static const std::vector<WalkCase> cases = {
        {"clock times", "<p begin=\"00:00:01:00\" end=\"00:00:02:15\">Hi</p>", {{1000, 1500, "Hi", 1}}, {}, ""},
        {"offset times and a style", "<p begin=\"1.0s\" end=\"2.0s\" style=\"s1\">Hi</p>",
         {{1000, 1000, "Hi", 1}}, {{1, "style", "s1"}}, ""},
        {"times on a div are pairs", "<div begin=\"1.0s\" end=\"2.0s\"><p>text</p></div>", {},
         {{1, "begin", "1.0s"}, {1, "end", "2.0s"}}, "time stamp not correct,start:0,end:0!\n"},
        {"end only", "<p end=\"2.0s\">x</p>", {{0, 2000, "x", 1}}, {}, ""},
        {"no times, a style", "<p style=\"s\">x</p>", {}, {{1, "style", "s"}},
         "time stamp not correct,start:0,end:0!\n"},
        {"begin equals end", "<p begin=\"2.0s\" end=\"2.0s\">x</p>", {}, {},
         "time stamp not correct,start:2000,end:2000!\n"},
        {"begin after end", "<p begin=\"3.0s\" end=\"2.0s\">x</p>", {}, {},
         "time stamp not correct,start:3000,end:2000!\n"},
        {"unreadable begin", "<p begin=\"soon\" end=\"2.0s\">x</p>", {}, {},
         "time format not correct:0!time stamp not correct,start:-1,end:2000!\n"},
        {"negative begin", "<p begin=\"-1:00:00:00\" end=\"2.0s\">x</p>", {}, {},
         "time stamp not correct,start:-3600000,end:2000!\n"},
        {"later time overrides", "<p begin=\"9.0s\" xml:begin=\"1.0s\" end=\"2.0s\">x</p>", {{1000, 1000, "x", 1}},
         {}, ""},
        {"names containing the words", "<p tt:beginning=\"1.0s\" xml:endTag=\"3.0s\" id=\"a\">x</p>",
         {{1000, 2000, "x", 1}}, {{1, "id", "a"}}, ""},
        {"words after a partial match", "<p bebegin=\"1.0s\" eend=\"2.0s\" begi=\"x\" en=\"y\">x</p>",
         {{1000, 1000, "x", 1}}, {{1, "begi", "x"}, {1, "en", "y"}}, ""},
        {"an n first or last, words at either end", "<p n=\"a\" xen=\"b\" begin_=\"1.0s\" tt:end=\"2.0s\">x</p>",
         {{1000, 1000, "x", 1}}, {{1, "n", "a"}, {1, "xen", "b"}}, ""},
        {"begin is never tested for end", "<p endbegin=\"1.0s\" end=\"2.0s\">x</p>", {{1000, 1000, "x", 1}}, {}, ""},
        {"first text child only", "<p begin=\"1.0s\" end=\"2.0s\">Hello <span>world</span> again</p>",
         {{1000, 1000, "Hello", 1}}, {}, "time stamp not correct,start:0,end:0!\n"},
        {"element child first: no text",
         "<p begin=\"1.0s\" end=\"2.0s\"><span begin=\"1.0s\" end=\"1.5s\">in</span>tail</p>",
         {{1000, 500, "in", 2}}, {{1, "begin", "1.0s"}, {1, "end", "2.0s"}}, ""},
        {"entities decoded", "<p begin=\"1.0s\" end=\"2.0s\" title=\"a&amp;b&#65;\">&lt;i&gt; &quot;x&quot;</p>",
         {{1000, 1000, "<i> \"x\"", 1}}, {{1, "title", "a&bA"}}, ""},
        {"whitespace condensed", "<p begin=\"1.0s\" end=\"2.0s\">\n  one\n\t two  </p>", {{1000, 1000, "one two", 1}},
         {}, ""},
        {"CDATA verbatim", "<p begin=\"1.0s\" end=\"2.0s\"><![CDATA[ a  &amp; <b> ]]></p>",
         {{1000, 1000, " a  &amp; <b> ", 1}}, {}, ""},
        {"empty CDATA is text", "<p begin=\"1.0s\" end=\"2.0s\"><![CDATA[]]></p>", {{1000, 1000, "", 1}}, {}, ""},
        {"whitespace only is no text", "<p begin=\"1.0s\" end=\"2.0s\">   </p>", {},
         {{1, "begin", "1.0s"}, {1, "end", "2.0s"}}, ""},
        {"frames above 30 are used as read", "<p begin=\"00:00:00:45\" end=\"00:00:03:00\">x</p>",
         {{1500, 1500, "x", 1}}, {}, "ms error check it:45!"},
        {"pre-order numbers",
         "<tt xml:lang=\"en\"><head><styling><style xml:id=\"s1\"/></styling></head>"
         "<body><div><p begin=\"1.0s\" end=\"2.0s\">a</p><p begin=\"2.0s\" end=\"3.0s\" style=\"s1\">b</p></div>"
         "<div region=\"r\"><p begin=\"4.0s\" end=\"5.0s\">c</p></div></body></tt>",
         {{1000, 1000, "a", 7}, {2000, 1000, "b", 8}, {4000, 1000, "c", 10}},
         {{1, "xml:lang", "en"}, {4, "xml:id", "s1"}, {8, "style", "s1"}, {9, "region", "r"}}, ""},
        {"two top-level elements", "<p begin=\"1.0s\" end=\"2.0s\">a</p><p begin=\"3.0s\" end=\"4.0s\" n=\"2\">b</p>",
         {{1000, 1000, "a", 1}, {3000, 1000, "b", 2}}, {{2, "n", "2"}}, ""},
    };
    return cases;
}

TEST_F(ElementWalkTest, Table) {
    // One handle serves the whole table, so each case also runs on arrays the earlier cases
    // filled. Nothing of theirs may show, and element numbers start at 1 again for each document.
    const uint32_t handle = openHandle();
    for (const WalkCase &c : walkCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(send(handle, c.document), 0);
        const ReadResult result = read(handle);
        ASSERT_EQ(result.status, 0) << escaped(result.printed);
        EXPECT_EQ(result.cues, c.cues);
        EXPECT_EQ(result.pairs, c.pairs);
        EXPECT_EQ(escaped(result.printed), escaped(c.printed));
    }
}

// The refusal line is written by hand: every sign and digit count the time
// parser can produce must come out as printf would print it.
TEST_F(ElementWalkTest, RefusalLinePrintsTimesAsPrintfDoes) {
    struct Refused {
        const char *begin;
        // Both times together must make the paragraph refusable: a negative begin, or an end that
        // is not after the begin.
        const char *end;
        // Written out by hand rather than computed, so they check the time parser as well as the
        // printing.
        long long beginMs;
        long long endMs;
    };
    // The values run from the one digit of 0 to the nine of 362440000, with both signs. That
    // largest one is 99 hours (356400000), 99 minutes (5940000), 99 seconds (99000) and 30 frames
    // (1000). In "-0.5s" the sign is lost, since the whole part is zero, and the end reads as 500;
    // the pair is still refused for its negative begin.
    const Refused refused[] = {
        {"0.0s", "0.0s", 0, 0},
        {"9.9s", "0.9s", 9900, 900},
        {"00:00:10:00", "00:00:01:00", 10000, 1000},
        {"00:01:40:00", "00:00:00:03", 100000, 100},
        {"99:99:99:30", "1.0s", 362440000, 1000},
        {"-1.0s", "-0.5s", -1000, 500},
        {"-9:-9:-9:-9", "-9:-9:-9:-9", -32949300, -32949300},
        {"-1:00:00:00", "0.0s", -3600000, 0},
    };
    const uint32_t handle = openHandle();
    std::string document;
    std::string expected;
    for (const Refused &r : refused) {
        // The text "x" is needed: a paragraph without text is never checked as a cue and would
        // print nothing.
        document += std::string("<p begin=\"") + r.begin + "\" end=\"" + r.end + "\">x</p>";
        // The fixed text takes 36 characters and each number at most 20, so the longest line with
        // its NUL needs 77 bytes.
        char line[96];
        std::snprintf(line, sizeof line, "time stamp not correct,start:%lld,end:%lld!\n", r.beginMs, r.endMs);
        expected += line;
    }
    // One paragraph per case, each refused in document order.
    ASSERT_EQ(send(handle, "<div>" + document + "</div>"), 0);
    const ReadResult result = read(handle);
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.cues.empty());
    EXPECT_EQ(escaped(result.printed), escaped(expected));
}

// Messages are gathered over the pass and written in pieces: many of them,
// of every kind, still come out whole and in document order.
TEST_F(ElementWalkTest, ManyMessagesComeOutWholeAndInOrder) {
    std::string document = "<div>";
    std::string expected;
    // The kind repeats every 3 rounds and the digit every 10, so over 300 rounds each kind meets
    // each digit ten times. A lost, doubled or swapped message therefore shows as a difference in
    // the text.
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i % 10);
        switch (i % 3) {
            case 0:
                // No number can be read from the begin, hence the count 0 in the message and the
                // start of -1.
                document += "<p begin=\"x" + n + "\" end=\"2.0s\">a</p>";
                expected += "time format not correct:0!time stamp not correct,start:-1,end:2000!\n";
                break;
            case 1:
                // Three messages from one paragraph: the frame warning for the begin, the format
                // message for the end, then the refusal. The begin is still used as read, rounded
                // down: for digit 1 it is 41 * 1000 / 30 = 1366. The end has neither a colon nor a
                // fraction, and its message carries no count.
                document += "<p begin=\"00:00:00:4" + n + "\" end=\"" + n + "s\">b</p>";
                expected += "ms error check it:4" + n + "!time format not correct!time stamp not correct,start:" +
                            std::to_string((40 + i % 10) * 1000 / 30) + ",end:-1!\n";
                break;
            default:
                // Both times break off early, after two and three numbers, and the counts in the
                // messages say so.
                document += "<p begin=\"0" + n + ":00\" end=\"00:00:0" + n + ".5\">c</p>";
                expected += "time format not correct:2!time format not correct:3!"
                            "time stamp not correct,start:-1,end:-1!\n";
        }
    }
    const ReadResult result = convert(document + "</div>");
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.cues.empty());
    EXPECT_EQ(escaped(result.printed), escaped(expected));
}

TEST_F(ElementWalkTest, LineBreakTagBecomesOneBlank) {
    // If the tag stayed an element, the cue would end at "a", because only the first text child is
    // used.
    const ReadResult result = convert("<p begin=\"1.0s\" end=\"2.0s\">a<br/>b</p>");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.cues, (std::vector<Cue>{{1000, 1000, "a b", 1}}));
}

TEST_F(ElementWalkTest, StartAddsOffsetAndTimeBase) {
    const std::string document = "<p begin=\"1.0s\" end=\"2.0s\">x</p>";
    // 1000 - 500 + 10000 = 10500. The duration is end minus begin and takes no part in the shift.
    EXPECT_EQ(convert(document, -500, 10000).cues, (std::vector<Cue>{{10500, 1000, "x", 1}}));
    // A start below zero is kept when the shift causes it; only a negative begin in the document
    // is refused.
    EXPECT_EQ(convert(document, 0, -5000).cues, (std::vector<Cue>{{-4000, 1000, "x", 1}}));
    EXPECT_EQ(convert(document, INT32_MIN, 0).cues,
              (std::vector<Cue>{{1000 + static_cast<int64_t>(INT32_MIN), 1000, "x", 1}}));
}

TEST_F(ElementWalkTest, StartWrapsInsteadOfOverflowing) {
    const std::string document = "<p begin=\"1.0s\" end=\"2.0s\">x</p>";
    // INT64_MAX + 1 wraps to INT64_MIN, so the 1000 ms of the begin land on INT64_MIN + 999.
    const ReadResult result = convert(document, 0, INT64_MAX);
    ASSERT_EQ(result.cues.size(), 1u);
    EXPECT_EQ(result.cues[0].startMs, INT64_MIN + 999);
}

TEST_F(ElementWalkTest, EntriesAreReusedAndGrownExactly) {
    const uint32_t handle = openHandle();
    ASSERT_EQ(send(handle, "<p begin=\"1.0s\" end=\"2.0s\" style=\"abcdefgh\">a long cue text</p>"), 0);
    ASSERT_EQ(read(handle).status, 0);
    // These references stay valid over the later conversions only because no later document needs
    // more entries than this one, with its one text and three attributes. A document that needed
    // more could move the arrays and leave both dangling.
    const SubNode &cue = subProtocol[handle].nodes[0];
    const SubKeyValue &pair = subProtocol[handle].keyValues[0];
    // Capacities count the ending NUL: 15 characters of text give 16, "style" gives 6 and
    // "abcdefgh" gives 9.
    EXPECT_EQ(cue.textCapacity, 16u);
    EXPECT_EQ(pair.keyCapacity, 6u);
    EXPECT_EQ(pair.valueCapacity, 9u);
    // Kept to tell a reused buffer from a new one of the same capacity.
    const char *textBuffer = cue.text;

    // Shorter strings go into the same buffers, capacities kept.
    ASSERT_EQ(send(handle, "<p begin=\"1.0s\" end=\"2.0s\" id=\"z\">short</p>"), 0);
    const ReadResult shorter = read(handle);
    EXPECT_EQ(shorter.cues, (std::vector<Cue>{{1000, 1000, "short", 1}}));
    EXPECT_EQ(shorter.pairs, (std::vector<Pair>{{1, "id", "z"}}));
    EXPECT_EQ(cue.text, textBuffer);
    EXPECT_EQ(cue.textCapacity, 16u);
    // The size follows the current text, "short" and its NUL, while the capacity still tells what
    // the buffer can hold.
    EXPECT_EQ(cue.textSize, 6u);
    EXPECT_EQ(pair.keyCapacity, 6u);

    // A longer text grows to exactly its size.
    ASSERT_EQ(send(handle, "<p begin=\"1.0s\" end=\"2.0s\">" + std::string(40, 'w') + "</p>"), 0);
    ASSERT_EQ(read(handle).status, 0);
    // 40 characters and the NUL, with no room added for later growth.
    EXPECT_EQ(cue.textCapacity, 41u);
    EXPECT_EQ(cue.textSize, 41u);
}

}  // namespace
}  // namespace qeb_test
