// The TTML rewrite on hand-made intended cues: the document it writes, the
// library's reading of it, and the cues it has to leave out.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "player/frame_clock.h"
#include "player/library_session.h"
#include "player/player_cue.h"
#include "rewrite/rewrite.h"
#include "rewrite/written_document.h"
#include "text/escape.h"

namespace subparse {
namespace {

void numberInDocumentOrder(const TiXmlElement *element, std::vector<const TiXmlElement *> *numbered) {
    for (; element; element = element->NextSiblingElement()) {
        numbered->push_back(element);
        numberInDocumentOrder(element->FirstChildElement(), numbered);
    }
}

// A reading of `ttml` whose cues are given by hand (elements numbered as the
// library numbers a document without line-break tags).
AuthorReading handMadeReading(const std::string &ttml, std::vector<IntendedCue> cues) {
    AuthorReading reading;
    reading.document = std::make_shared<TiXmlDocument>();
    reading.document->Parse(ttml.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    reading.parsed = !reading.document->Error();
    if (!reading.parsed) reading.error = reading.document->ErrorDesc();
    reading.elementByNumber.push_back(nullptr);
    numberInDocumentOrder(reading.document->RootElement(), &reading.elementByNumber);
    reading.cues = std::move(cues);
    return reading;
}

class TtmlRewrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session_.open(0)); }

    Rewrite rewritten(const AuthorReading &reading, const OpenEnds &ends = OpenEnds()) {
        return rewriteAsAuthorMeant(reading, libraryReadBack(session_), ends);
    }

    std::vector<PlayerCue> libraryCuesOf(const std::string &document) {
        const std::optional<std::vector<PlayerCue>> cues = libraryReadBack(session_)(document);
        EXPECT_TRUE(cues.has_value());
        return cues.value_or(std::vector<PlayerCue>{});
    }

    LibrarySession session_;
};

TEST(RewriteFrames, EveryMillisecondReadsBackWithinTheTolerance) {
    for (int64_t ms = 0; ms <= 200000; ++ms) {
        const int64_t frame = nearestLibraryFrame(ms);
        const int64_t readBack = libraryMsOfFrames(frame);
        ASSERT_LE(std::llabs(readBack - ms), kShownToleranceMs) << ms;
        // No other frame reads back closer.
        ASSERT_LE(std::llabs(readBack - ms), std::llabs(libraryMsOfFrames(frame + 1) - ms)) << ms;
        if (frame > 0) {
            ASSERT_LE(std::llabs(readBack - ms), std::llabs(libraryMsOfFrames(frame - 1) - ms)) << ms;
        }
    }
}

TEST(RewriteFrames, ClockTimesAsTheLibraryReadsThem) {
    struct Case {
        int64_t frames;
        const char *clock;
        int64_t libraryMs;
    };
    const Case cases[] = {
        {0, "00:00:00:00", 0},
        {1, "00:00:00:01", 33},
        {29, "00:00:00:29", 966},
        {30, "00:00:01:00", 1000},
        {45, "00:00:01:15", 1500},
        {(3600 + 2 * 60 + 3) * 30 + 29, "01:02:03:29", 3723966},
        {100LL * 3600 * 30 - 1, "99:59:59:29", 359999966},
    };
    for (const Case &row : cases) {
        EXPECT_EQ(frameClockTime(row.frames), row.clock) << row.frames;
        EXPECT_EQ(libraryMsOfFrames(row.frames), row.libraryMs) << row.frames;
    }
}

TEST(RewriteText, WhatThePlayerShowsForALineBreak) {
    struct Case {
        const char *intended;
        const char *shown;
    };
    const Case cases[] = {
        {"a\nb", "a b"},
        {"a \n b", "a b"},
        {"a\n\nb", "a b"},
        {"\na\n", "a"},
        {"a  b", "a b"},
        {"x", "x"},
        {" a \t\r b ", "a b"},
        {"\n", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"caf\xE9", "caf\xC3\xA9"},  // a Latin-1 byte is written as its UTF-8 character
    };
    for (const Case &row : cases) EXPECT_EQ(playerTextOf(row.intended), row.shown) << row.intended;
}

TEST(RewriteText, EscapesMarkupAndQuotesAndWritesUtf8) {
    EXPECT_EQ(escapedXml("a & b < c > d \" e ' f"), "a &amp; b &lt; c &gt; d &quot; e &apos; f");
    EXPECT_EQ(escapedXml("\xE2\x82\xAC \xFF"), "\xE2\x82\xAC \xC3\xBF");
    // Not UTF-8: an overlong form, a lone continuation byte, a cut sequence.
    EXPECT_EQ(asUtf8("\xC0\xAF"), "\xC3\x80\xC2\xAF");
    EXPECT_EQ(asUtf8("\x80"), "\xC2\x80");
    EXPECT_EQ(asUtf8("\xE2\x82"), "\xC3\xA2\xC2\x82");
}

TEST(RewriteAttributes, WhatHidesContent) {
    const struct {
        const char *name;
        const char *value;
        bool hides;
    } cases[] = {
        {"tts:display", "none", true},        {"tts:display", "auto", false}, {"tts:visibility", "hidden", true},
        {"tts:visibility", "visible", false}, {"tts:opacity", "0", true},     {"tts:opacity", "0.0", true},
        {"tts:opacity", "0%", true},          {"tts:opacity", "0.5", false},  {"display", "none", false},
    };
    for (const auto &row : cases)
        EXPECT_EQ(hidesContent(row.name, row.value), row.hides) << row.name << "=" << row.value;
}

// How every rewrite with cues in one div ends.
const std::string kLastDivToTheEnd = "    </div>\n  </body>\n</tt>\n";

const char kStyledDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\"\n"
    "    xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\"\n"
    "    ttp:frameRate=\"25\" ttp:frameRateMultiplier=\"1000 1001\" ttp:tickRate=\"10\" xml:lang=\"en\" begin=\"1s\">\n"
    "  <head>\n"
    "    <ttm:title>Shown to nobody</ttm:title>\n"
    "    <styling><style xml:id=\"s1\" tts:color=\"yellow\"/></styling>\n"
    "    <layout><region xml:id=\"bottom\" begin=\"0s\" tts:origin=\"10% 80%\"/></layout>\n"
    "  </head>\n"
    "  <body style=\"s1\" dur=\"60s\">\n"
    "    <div region=\"bottom\" xml:id=\"d1\" begin=\"10s\">\n"
    "      <!-- the opening line -->\n"
    "      <p xml:id=\"p1\" style=\"s1\" legend=\"x\" begin=\"1s\" end=\"3s\">Hello <span "
    "tts:color=\"red\">there</span> "
    "&amp; <span begin=\"1s\" style=\"s1\">&quot;you&quot;</span></p>\n"
    "      <p tts:textAlign=\"center\" begin=\"0s\" end=\"1s\">first</p>\n"
    "    </div>\n"
    "  </body>\n"
    "</tt>\n";

TEST_F(TtmlRewrite, WritesEachCueInTheLibrarysShapeAndKeepsWhatThePlayerUses) {
    // Element numbers: tt 1, head 2, title 3, styling 4, style 5, layout 6,
    // region 7, body 8, div 9, p 10, span 11, span 12, p 13.
    const AuthorReading reading = handMadeReading(kStyledDocument, {
                                                                       {13, 10000, 11000, "first"},
                                                                       {10, 11000, 12000, "Hello there &"},
                                                                       {10, 12000, 13083, "Hello there &\n\"you\""},
                                                                   });
    const Rewrite rewrite = rewritten(reading);
    ASSERT_TRUE(rewrite.written) << rewrite.error;
    EXPECT_TRUE(rewrite.leftOut.empty());
    EXPECT_EQ(rewrite.document,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\""
              " xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\""
              " ttp:frameRate=\"30\" ttp:tickRate=\"10\" xml:lang=\"en\">\n"
              "  <head>\n"
              "    <ttm:title>Shown to nobody</ttm:title>\n"
              "    <styling>\n"
              "      <style xml:id=\"s1\" tts:color=\"yellow\"/>\n"
              "    </styling>\n"
              "    <layout>\n"
              "      <region xml:id=\"bottom\" tts:origin=\"10% 80%\"/>\n"
              "    </layout>\n"
              "  </head>\n"
              "  <body style=\"s1\">\n"
              "    <div region=\"bottom\" xml:id=\"d1\">\n"
              "      <p begin=\"00:00:10:00\" end=\"00:00:11:00\" tts:textAlign=\"center\">first</p>\n"
              "      <!-- the opening line -->\n"
              "      <!-- not carried: p legend, span tts:color, span style -->\n"
              "      <p begin=\"00:00:11:00\" end=\"00:00:12:00\" xml:id=\"p1\" style=\"s1\">Hello there &amp;</p>\n"
              "      <p begin=\"00:00:12:00\" end=\"00:00:13:02\" xml:id=\"p1\" style=\"s1\">"
              "Hello there &amp;<br/>&quot;you&quot;</p>\n" +
                  kLastDivToTheEnd);
    const std::vector<PlayerCue> read = libraryCuesOf(rewrite.document);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].text, "first");
    EXPECT_EQ(read[1].text, "Hello there &");
    EXPECT_EQ(read[2].text, "Hello there & \"you\"");
    EXPECT_EQ(read[2].beginMs, 12000);
    EXPECT_EQ(read[2].endMs, 13066);  // 17 ms from 13083, the nearest the library's frames come
}

TEST_F(TtmlRewrite, NamesWhatFlatteningLoses) {
    const AuthorReading reading = handMadeReading(kStyledDocument, {{10, 11000, 12000, "Hello there &"}});
    const std::vector<LostAttribute> lost = attributesLostByFlattening(reading);
    ASSERT_EQ(lost.size(), 3u);
    const struct {
        int32_t holder;
        const char *name;
        const char *value;
    } expected[] = {{10, "legend", "x"}, {11, "tts:color", "red"}, {12, "style", "s1"}};
    for (std::size_t i = 0; i < lost.size(); ++i) {
        EXPECT_EQ(lost[i].paragraph, 10);
        EXPECT_EQ(lost[i].holder, expected[i].holder);
        EXPECT_EQ(lost[i].name, expected[i].name);
        EXPECT_EQ(lost[i].value, expected[i].value);
    }
}

TEST_F(TtmlRewrite, LeavesOutWhatTheLibraryCannotShowAndKeepsTheRest) {
    const char document[] =
        "<tt><body><div><p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p><p>kept</p></div></body></tt>";
    const int64_t hundredHours = 100LL * 3600 * 1000;
    const AuthorReading reading = handMadeReading(document, {
                                                                {4, 1000, std::nullopt, "a"},
                                                                {5, -500, 1000, "b"},
                                                                {6, 2000, hundredHours, "c"},
                                                                {7, 3000, 3010, "d"},
                                                                {8, 4000, 5000, "two  blanks"},
                                                                {9, 6000, 7000, "\n"},
                                                                {10, 8000, 9000, "kept"},
                                                            });
    const Rewrite rewrite = rewritten(reading);
    ASSERT_TRUE(rewrite.written) << rewrite.error;
    const struct {
        int32_t element;
        const char *reason;
    } expected[] = {
        {5, "it begins before 0"},
        {6, "it ends past 99 hours, more than the library's clock times hold"},
        {7, "it lasts less than a frame, and the library needs its end after its begin"},
        {9, "it has no text the player could show"},
    };
    ASSERT_EQ(rewrite.leftOut.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(rewrite.leftOut[i].cue.element, expected[i].element) << i;
        EXPECT_EQ(rewrite.leftOut[i].reason, expected[i].reason) << i;
        EXPECT_EQ(rewrite.leftOut[i].elementName, "p") << i;
    }
    const std::vector<PlayerCue> read = libraryCuesOf(rewrite.document);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].text, "a");  // its end left open, closed at the last clock time
    EXPECT_EQ(read[1].text, "two blanks");
    EXPECT_EQ(read[2].text, "kept");
    EXPECT_EQ(read[2].beginMs, 8000);
    EXPECT_EQ(read[2].endMs, 9000);
}

// A cue without an end ends at the library's last clock time, which shows
// it until the media ends, or at the media's end where it is given; one
// that begins at or after that end is left out, named.
TEST_F(TtmlRewrite, ClosesACueWithoutAnEndAtTheLastClockTimeOrTheMediaEnd) {
    const AuthorReading reading = handMadeReading("<tt><body><div><p>a</p><p>b</p></div></body></tt>",
                                                  {{4, 1000, std::nullopt, "a"}, {5, 601000, std::nullopt, "b"}});
    const struct {
        const char *behaviour;
        OpenEnds ends;
        std::vector<std::string> paragraphs;  // as written, in order
        std::vector<int64_t> endsRead;        // by the library
        std::vector<std::string> leftOut;
    } cases[] = {
        {"no media end",
         {},
         {"<p begin=\"00:00:01:00\" end=\"99:59:59:29\">a</p>", "<p begin=\"00:10:01:00\" end=\"99:59:59:29\">b</p>"},
         {359999966, 359999966},
         {}},
        {"the media ends between them",
         {600000},
         {"<p begin=\"00:00:01:00\" end=\"00:10:00:00\">a</p>"},
         {600000},
         {"it begins at or after the media's end, 00:10:00.000"}},
        {"the media ends between two frames",
         {12345},
         {"<p begin=\"00:00:01:00\" end=\"00:00:12:10\">a</p>"},
         {12333},
         {"it begins at or after the media's end, 00:00:12.345"}},
        {"the media ends where one begins",
         {601000},
         {"<p begin=\"00:00:01:00\" end=\"00:10:01:00\">a</p>"},
         {601000},
         {"it begins at or after the media's end, 00:10:01.000"}},
        {"the media ends after both",
         {3600000},
         {"<p begin=\"00:00:01:00\" end=\"01:00:00:00\">a</p>", "<p begin=\"00:10:01:00\" end=\"01:00:00:00\">b</p>"},
         {3600000, 3600000},
         {}},
        {"the media ends at the last clock time",
         {359999966},
         {"<p begin=\"00:00:01:00\" end=\"99:59:59:29\">a</p>", "<p begin=\"00:10:01:00\" end=\"99:59:59:29\">b</p>"},
         {359999966, 359999966},
         {}},
    };
    for (const auto &row : cases) {
        const Rewrite rewrite = rewritten(reading, row.ends);
        ASSERT_TRUE(rewrite.written) << row.behaviour << ": " << rewrite.error;
        std::vector<std::string> paragraphs;
        for (std::size_t at = rewrite.document.find("<p "); at != std::string::npos;
             at = rewrite.document.find("<p ", at + 1))
            paragraphs.push_back(rewrite.document.substr(at, rewrite.document.find('\n', at) - at));
        EXPECT_EQ(paragraphs, row.paragraphs) << row.behaviour;
        std::vector<int64_t> endsRead;
        for (const PlayerCue &cue : libraryCuesOf(rewrite.document)) endsRead.push_back(cue.endMs);
        EXPECT_EQ(endsRead, row.endsRead) << row.behaviour;
        std::vector<std::string> leftOut;
        for (const LeftOutCue &left : rewrite.leftOut) leftOut.push_back(left.reason);
        EXPECT_EQ(leftOut, row.leftOut) << row.behaviour;
    }
}

TEST_F(TtmlRewrite, APrefixedDocumentIsWrittenUnprefixedSoLineBreaksStayInTheText) {
    const char document[] =
        "<tt:tt xmlns:tt=\"http://www.w3.org/ns/ttml\"><tt:body><tt:div>"
        "<tt:p begin=\"00:00:01:00\" end=\"00:00:02:00\">one<tt:br/>two</tt:p></tt:div></tt:body></tt:tt>";
    const Rewrite rewrite = rewritten(handMadeReading(document, {{4, 1000, 2000, "one\ntwo"}}));
    ASSERT_TRUE(rewrite.written) << rewrite.error;
    EXPECT_NE(rewrite.document.find("\n<tt xmlns=\"http://www.w3.org/ns/ttml\" "), std::string::npos)
        << rewrite.document;
    EXPECT_NE(rewrite.document.find(">one<br/>two</p>"), std::string::npos) << rewrite.document;
    const std::vector<PlayerCue> read = libraryCuesOf(rewrite.document);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].text, "one two");
}

TEST_F(TtmlRewrite, CuesKeepTheirDivsAndADivIsOpenedAgainWhenCuesOfAnotherComeBetween) {
    const char document[] =
        "<tt><body><div style='a'><p begin='0s' end='1s'>x</p><p begin='2s' end='3s'>z</p></div>"
        "<div style='b'><div xml:id='inner'><p begin='1s' end='2s'>y</p></div></div><p begin='3s' end='4s'>w</p>"
        "</body></tt>";
    // tt 1, body 2, div 3, p 4, p 5, div 6, div 7, p 8, p 9.
    const Rewrite rewrite = rewritten(handMadeReading(
        document, {{4, 0, 1000, "x"}, {8, 1000, 2000, "y"}, {5, 2000, 3000, "z"}, {9, 3000, 4000, "w"}}));
    ASSERT_TRUE(rewrite.written) << rewrite.error;
    EXPECT_EQ(rewrite.document.substr(rewrite.document.find("  <body>")),
              "  <body>\n"
              "    <div style=\"a\">\n"
              "      <p begin=\"00:00:00:00\" end=\"00:00:01:00\">x</p>\n"
              "    </div>\n"
              "    <div style=\"b\">\n"
              "      <div xml:id=\"inner\">\n"
              "        <p begin=\"00:00:01:00\" end=\"00:00:02:00\">y</p>\n"
              "      </div>\n"
              "    </div>\n"
              "    <div style=\"a\">\n"
              "      <p begin=\"00:00:02:00\" end=\"00:00:03:00\">z</p>\n"
              "    </div>\n"
              "    <div>\n"
              "      <p begin=\"00:00:03:00\" end=\"00:00:04:00\">w</p>\n" +
                  kLastDivToTheEnd);
    const std::vector<PlayerCue> read = libraryCuesOf(rewrite.document);
    ASSERT_EQ(read.size(), 4u);
    const int32_t elements[] = {4, 7, 9, 11};  // the library's numbers of the written p elements
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].element, elements[i]) << i;
}

// What hides content, a region's times and its animations are in the cues'
// intervals already; the region a span names goes on its p.
TEST_F(TtmlRewrite, WritesNothingThatWouldHideAShownCue) {
    const char document[] =
        "<tt xmlns:tts='http://www.w3.org/ns/ttml#styling'><head><styling><style xml:id='hidden' "
        "tts:visibility='hidden' tts:color='red'/></styling><layout><region xml:id='top'/><region xml:id='bottom' "
        "dur='9s' tts:opacity='0.5'><set begin='1s' tts:display='none'/></region></layout></head><body><div>"
        "<p begin='0s' end='1s' style='hidden' tts:opacity='0%'>a <span region='bottom' tts:visibility='visible'>"
        "b</span></p></div></body></tt>";
    // tt 1, head 2, styling 3, style 4, layout 5, region 6, region 7, set 8, body 9, div 10, p 11, span 12.
    const Rewrite rewrite = rewritten(handMadeReading(document, {{11, 0, 1000, "a b"}}));
    ASSERT_TRUE(rewrite.written) << rewrite.error;
    EXPECT_EQ(rewrite.document.substr(rewrite.document.find("  <head>")),
              "  <head>\n"
              "    <styling>\n"
              "      <style xml:id=\"hidden\" tts:color=\"red\"/>\n"
              "    </styling>\n"
              "    <layout>\n"
              "      <region xml:id=\"top\"/>\n"
              "      <region xml:id=\"bottom\" tts:opacity=\"0.5\"/>\n"
              "    </layout>\n"
              "  </head>\n"
              "  <body>\n"
              "    <div>\n"
              "      <!-- not carried: span tts:visibility -->\n"
              "      <p begin=\"00:00:00:00\" end=\"00:00:01:00\" style=\"hidden\" region=\"bottom\">a b</p>\n" +
                  kLastDivToTheEnd);
}

// A p whose spans name two regions has a cue in each: each is written with
// its own region, and a span's region so carried is no loss.
TEST_F(TtmlRewrite, WritesEachRegionsPartInItsRegion) {
    const char document[] =
        "<tt><head><layout><region xml:id='top'/><region xml:id='bottom'/></layout></head><body><div>"
        "<p begin='0s' end='2s'><span region='top'>a</span><span region='bottom' tts:color='red'>b</span></p>"
        "</div></body></tt>";
    // tt 1, head 2, layout 3, region 4, region 5, body 6, div 7, p 8, span 9, span 10.
    const Rewrite rewrite = rewritten(
        handMadeReading(document, {{8, 0, 2000, "a", "top"}, {8, 1000, 2000, "b", "bottom"}}));
    ASSERT_TRUE(rewrite.written) << rewrite.error;
    EXPECT_EQ(rewrite.document.substr(rewrite.document.find("  <body>")),
              "  <body>\n"
              "    <div>\n"
              "      <!-- not carried: span tts:color -->\n"
              "      <p begin=\"00:00:00:00\" end=\"00:00:02:00\" region=\"top\">a</p>\n"
              "      <p begin=\"00:00:01:00\" end=\"00:00:02:00\" region=\"bottom\">b</p>\n" +
                  kLastDivToTheEnd);
}

// TinyXML reads comments with two hyphens in a row; the rewrite writes only
// what XML allows.
TEST_F(TtmlRewrite, CommentsAreWrittenAsXmlAllowsThem) {
    const char document[] =
        "<tt><body><div><!--a -- b ---><p begin='0s' end='1s'>x <span x--y='1'>y</span></p></div></body></tt>";
    const Rewrite rewrite = rewritten(handMadeReading(document, {{4, 0, 1000, "x y"}}));
    ASSERT_TRUE(rewrite.written) << rewrite.error;
    EXPECT_NE(rewrite.document.find("      <!--a - - b - -->\n      <!-- not carried: span x- -y -->\n      <p "),
              std::string::npos)
        << rewrite.document;
}

// The library's refusal of the rewrite is named by its cause: here a head
// nested deeper than the library reads, which the author's reading itself
// would not have read.
TEST_F(TtmlRewrite, SaysWhyTheLibraryRefusedTheRewrite) {
    std::string head;
    for (int level = 0; level < 1001; ++level) head += "<metadata>";
    for (int level = 0; level < 1001; ++level) head += "</metadata>";
    const std::string document = "<tt><head>" + head + "</head><body><div><p>a</p></div></body></tt>";
    const Rewrite rewrite = rewritten(handMadeReading(document, {{1006, 0, 1000, "a"}}));
    EXPECT_FALSE(rewrite.written);
    EXPECT_EQ(rewrite.error,
              "the library refused the rewritten document: elements nest 1003 deep, and the library reads none nested "
              "more than 1000 deep");
}

// The parse released while the library reads each written document and
// made again for the next round gives the rewrite the held parse gives:
// here the first read-back drops a cue, so a second round is written.
TEST_F(TtmlRewrite, ReleasingTheParseBetweenRoundsChangesNothing) {
    const std::string original =
        "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:tts=\"http://www.w3.org/ns/ttml#styling\"><body><div>"
        "<p begin=\"1s\" end=\"2s\">first &#233;</p>"
        "<p begin=\"3s\" end=\"4s\">dropped &amp; <span tts:color=\"red\">red</span></p>"
        "<p begin=\"5s\" end=\"6s\" xml:space=\"preserve\">two  blanks, <span tts:color=\"red\">red</span></p>"
        "</div></body></tt>";
    const auto droppingOnce = [this](int *reads) -> ReadBack {
        return [this, reads](const std::string &document) {
            std::optional<std::vector<PlayerCue>> cues = libraryReadBack(session_)(document);
            if ((*reads)++ == 0 && cues && cues->size() > 1) cues->erase(cues->begin() + 1);
            return cues;
        };
    };
    int heldReads = 0;
    const RewriteReading held = readForRewrite(original, static_cast<uint32_t>(original.size()), session_);
    const Rewrite withParseHeld = rewriteAsAuthorMeant(held.author, droppingOnce(&heldReads));
    int releasedReads = 0;
    RewriteReading released = readForRewrite(original, static_cast<uint32_t>(original.size()), session_);
    const Rewrite withParseReleased = rewriteReleasingParses(&released, droppingOnce(&releasedReads));

    ASSERT_TRUE(withParseHeld.written) << withParseHeld.error;
    EXPECT_EQ(heldReads, 2);
    EXPECT_EQ(releasedReads, 2);
    EXPECT_EQ(released.author.document, nullptr);  // released by the last read-back, not needed after
    ASSERT_EQ(withParseReleased.leftOut.size(), 1u);
    EXPECT_EQ(withParseReleased.leftOut[0].reason, "the library shows no cue for it");
    EXPECT_EQ(withParseReleased.leftOut[0].elementName, "p");
    EXPECT_EQ(withParseReleased.document, withParseHeld.document);
    ASSERT_EQ(withParseReleased.condensed.size(), withParseHeld.condensed.size());
    EXPECT_EQ(withParseReleased.condensed.size(), 1u);
    EXPECT_EQ(withParseReleased.condensed[0].elementName, withParseHeld.condensed[0].elementName);
    ASSERT_EQ(withParseReleased.notCarried.size(), withParseHeld.notCarried.size());
    EXPECT_EQ(withParseReleased.notCarried.size(), 1u);
    EXPECT_EQ(withParseReleased.notCarried[0].elementName, withParseHeld.notCarried[0].elementName);
}

TEST_F(TtmlRewrite, RefusesWhatIsNotXml) {
    const Rewrite rewrite = rewritten(handMadeReading("<tt><body>", {}));
    EXPECT_FALSE(rewrite.written);
    EXPECT_EQ(rewrite.error.rfind("not read as XML", 0), 0u) << rewrite.error;
}

}  // namespace
}  // namespace subparse
