// The nesting guard in front of TinyXML: it must refuse every document that
// nests deeper than the bound and accept every one TinyXML nests less deep,
// whatever comments, CDATA, declarations or quoted values surround the tags.
#include "ttml/nesting_depth.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <pthread.h>
#include <tinyxml.h>

#include <cstddef>
#include <string>

#include "support/library_fixture.h"
#include "support/stdout_capture.h"
#include "support/tree_depth.h"

namespace qeb_test {
namespace {

using qeb::kMaxElementDepth;

std::string repeated(const std::string &part, std::size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

std::string nested(std::size_t depth, const std::string &open = "<a>", const std::string &close = "</a>") {
    return repeated(open, depth) + repeated(close, depth);
}

// Elements nested `depth` deep, level i opened by "<a>" and the text
// text(i); vector steps over such text start at every offset of a block.
template <typename Text>
std::string nestedWithText(std::size_t depth, Text text) {
    std::string document;
    for (std::size_t i = 0; i < depth; ++i) document += "<a>" + text(i);
    return document + repeated("</a>", depth);
}

// Sixteen different lengths of ASCII, then six CJK characters (18 bytes).
std::string cjkAfter(std::size_t level) {
    return std::string(level % 16, 'x') + "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe5\xad\x97\xe5\xb9\x95";
}

struct NestingCase {
    const char *name;
    std::string text;
    bool withinBound;
};

void PrintTo(const NestingCase &c, std::ostream *os) { *os << c.name; }

class NestingDepthTest : public ::testing::TestWithParam<NestingCase> {};

// The guard's verdict, and TinyXML's own tree agreeing with it wherever
// TinyXML accepts the document (the depths here are safe on this thread).
TEST_P(NestingDepthTest, AgreesWithTinyXmlsTree) {
    const NestingCase &c = GetParam();
    EXPECT_EQ(qeb::nestingWithinBound(c.text.c_str()), c.withinBound);
    TiXmlDocument document;
    document.Parse(c.text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (!document.Error()) {
        EXPECT_EQ(treeDepth(document) <= kMaxElementDepth, c.withinBound);
    }
}

const std::size_t kOver = kMaxElementDepth + 1;
const std::string kUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kNoEncoding = "<?xml version=\"1.0\"?>";  // TinyXML then reads UTF-8
const std::string kLatin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

INSTANTIATE_TEST_SUITE_P(
    Documents, NestingDepthTest,
    ::testing::Values(
        NestingCase{"AtTheBound", nested(kMaxElementDepth), true},
        NestingCase{"OneOverTheBound", nested(kOver), false},
        NestingCase{"OverTheBoundNeverClosed", repeated("<a>", kOver), false},
        NestingCase{"PrefixedNamesAndAttributes", nested(kOver, "<tt:p xml:id='x' begin=\"1.0s\">t", "</tt:p>"), false},
        NestingCase{"ManySiblings", "<r>" + repeated("<p>x</p>", 3 * kOver) + "</r>", true},
        NestingCase{"SelfClosingSiblings", "<r>" + repeated("<br/><a x='1' />", kOver) + "</r>", true},
        NestingCase{"SlashInQuotedValueIsNotSelfClosing", nested(kOver, "<a t=\"/>\">"), false},
        NestingCase{"BracketInQuotedValue", nested(kOver, "<a t='>' u=\"<b>\">"), false},
        NestingCase{"QuotedBracketsAtTheBound", nested(kMaxElementDepth, "<a t='<a>' u=\"</a>\">"), true},
        NestingCase{"TagsInsideAComment", "<r><!--" + repeated("<a>", kOver) + "--></r>", true},
        NestingCase{"TagsInsideCdata", "<r><![CDATA[" + repeated("<a>", kOver) + "]]></r>", true},
        NestingCase{"CommentAndCdataBetweenLevels", nested(kOver, "<a><!-- > --><![CDATA[ > ]]>"), false},
        NestingCase{"DoctypeThenRealistic", "<!DOCTYPE tt>" + nested(64), true},
        NestingCase{"ProcessingInstructionThenDeep", "<?pi x?>" + nested(kOver), false},
        NestingCase{"ProcessingInstructionEndsAtFirstBracket", "<r><?pi " + repeated("<a>", kOver) + "?></r>", false},
        NestingCase{"DeclarationWithBracketInVersion", "<?xml version=\">\" encoding='UTF-8'?>" + nested(kOver), false},
        NestingCase{"DeclarationThenRealistic", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + nested(64), true},
        NestingCase{"DeclarationWithUnknownAttribute", "<?xml foo=\"a>" + nested(kOver) + "\"?>", false},
        NestingCase{"StrayEndTagsDoNotGoBelowZero", repeated("</a>", 10) + nested(kOver), false},
        NestingCase{"LessThanBeforeDigitIsNoElement", "<r>" + repeated("<1>", kOver) + "</r>", true},
        NestingCase{"HighBytesStartNames", nested(kOver, "<\xc3\xa9>", "</\xc3\xa9>"), false},
        NestingCase{"StartTagNeverEndedPastTheBound", repeated("<a>", kMaxElementDepth) + "<b t='x", false},
        NestingCase{"UnterminatedQuoteStopsTheCount", "<r t=\"" + repeated("<a>", kOver), true},
        NestingCase{"EmptyElementOneBelowTheBound", repeated("<a>", kMaxElementDepth) + "<e/>", false},
        NestingCase{"EmptyElementAtTheBound", repeated("<a>", kMaxElementDepth - 1) + "<e/>", true},
        NestingCase{"TopLevelTextEndsTheParse", "<?pi x?>text" + nested(kOver), true},
        NestingCase{"ByteOrderMarkBetweenTopLevelNodes",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\xef\xbb\xbf" + nested(kOver), false},
        // TinyXML reading UTF-8 steps over a lead byte and what its table says
        // follows, quotes and end tags included; reading legacy text it does not.
        NestingCase{"LeadByteSwallowsAClosingQuote",
                    kUtf8 + "<r t=\"\xf0\"> '" + nested(kOver) + "'\"></r>", true},
        NestingCase{"LeadByteSwallowsEndTags", kNoEncoding + repeated("<a>\xf0</a>", kOver), false},
        NestingCase{"LegacyTextKeepsEndTags", kLatin1 + repeated("<a>\xf0</a>", kOver), true},
        // A character reference runs to the next ';' with only digits before
        // it, over quotes and markup alike.
        NestingCase{"CharacterReferenceHidesAQuote", "<r t=\"&#x\"x41;\">" + nested(kOver) + "</r>", false},
        NestingCase{"CharacterReferenceHidesEndTags", repeated("<a>&#</a>#1;", kOver), false},
        // The declaration's encoding as TinyXML reads it: an unquoted value as
        // it stands, a reference read back from its ';', a reference to 0
        // ending the name, and byte order marks as white space once UTF-8 is
        // settled.
        NestingCase{"UnquotedEncodingIsNotDecoded",
                    "<?xml version=\"1.0\" encoding=&#85;TF-8?><r>" + nested(kOver, "\xf0<a>", "</a>") + "</r>",
                    false},
        NestingCase{"ReferenceReadBackFromItsSemicolon",
                    "<?xml version=\"1.0\" encoding=\"&#1#85;TF-8\"?><r>" + repeated("\xf0<a>", kOver) + "</r>",
                    true},
        NestingCase{"ReferenceToZeroEndsTheEncodingName",
                    "<?xml version=\"1.0\" encoding=\"&#0;ISO-8859-1\"?><r>" + repeated("\xf0<a>", kOver) + "</r>",
                    true},
        NestingCase{"UnknownEntityLeavesTheEncodingEmpty",
                    "<?xml version=\"1.0\" encoding=\"&\"?><r>" + repeated("\xf0<a>", kOver) + "</r>", true},
        NestingCase{"ByteOrderMarkBeforeADeclarationAttribute",
                    "\xef\xbb\xbf<?xml\xef\xbb\xbfversion='>'?>" + nested(kOver), false},
        NestingCase{"ByteOrderMarkAfterADeclarationEqualsSign",
                    "\xef\xbb\xbf<?xml version=\xef\xbf\xbf'>'?>" + nested(kOver), false},
        // Vector steps over UTF-8 text must land where TinyXML does, after
        // whole characters at every offset, and see a tag a lead byte hides.
        NestingCase{"CjkTextAtTheBound", kUtf8 + nestedWithText(kMaxElementDepth, cjkAfter), true},
        NestingCase{"CjkTextOverTheBound", kUtf8 + nestedWithText(kOver, cjkAfter), false},
        NestingCase{"LeadBytesAfterCjkHideEndTags",
                    kUtf8 + repeated("<a>", 3) +
                        [] {
                            std::string levels;
                            for (std::size_t i = 0; i < kOver; ++i) {
                                const char *leads[] = {"\xc3", "\xe3", "\xf0"};
                                levels += "<a>" + cjkAfter(i) + leads[i % 3] + "</a>";
                            }
                            return levels;
                        }(),
                    false},
        NestingCase{"LeadBytesAfterCjkHideQuotes",
                    kUtf8 + "<r t=\"" + cjkAfter(5) + cjkAfter(9) + "\xe3\">" + nested(kOver) + "\"></r>", true},
        NestingCase{"BytesThatAreNoUtf8BeforeTags",
                    kUtf8 + nestedWithText(kOver, [](std::size_t i) { return repeated("\xe3z\x80\xff", 5 + i % 7); }),
                    false},
        NestingCase{"LatinOneTextAtTheBound",
                    kLatin1 + nestedWithText(kMaxElementDepth, [](std::size_t i) { return repeated("\xe9\xe3", 9 + i % 5); }),
                    true},
        NestingCase{"Empty", "", true}),
    [](const ::testing::TestParamInfo<NestingCase> &info) { return std::string(info.param.name); });

// Where vector steps run out near the end of the text they must resume on
// a byte TinyXML lands on, never inside a character that hides a tag.
TEST(NestingDepthNearTheEnd, ResumesWhereTinyXmlLands) {
    for (std::size_t padding = 0; padding < 48; ++padding) {
        const std::string text =
            kUtf8 + "<r>" + cjkAfter(padding / 16) + std::string(padding, 'y') + "\xe3<b>\xe6\x97\xa5</r>";
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        ASSERT_FALSE(document.Error()) << padding;
        ASSERT_EQ(treeDepth(document), 1u) << padding;
        EXPECT_TRUE(qeb::nestingWithin(text.c_str(), 1)) << "padding " << padding;
    }
}

// TinyXML lower-cases declaration keywords with the C library's tolower,
// so in a host locale where a high byte lowers to an ASCII letter (Turkish
// Latin-5 lowers 0xDD to 'i') its reading of "VERS\xDDON" depends on whether
// char is signed: on 32-bit ARM it is no keyword, and the quote after it
// opens nothing. The guard must read it the same way on every target. The
// locale comes from LOCPATH when the system has none (the armhf CI step
// builds it).
TEST(NestingDepthInAHostLocale, DeclarationKeywordsReadAsTinyXmlReadsThem) {
    const locale_t turkish = newlocale(LC_CTYPE_MASK, "tr_TR.ISO-8859-9", static_cast<locale_t>(0));
    if (turkish == static_cast<locale_t>(0)) GTEST_SKIP() << "locale tr_TR.ISO-8859-9 is not available";
    const locale_t previous = uselocale(turkish);
    for (const std::string keyword : {"VERS\xDDON", "ENCOD\xDDNG", "STANDALONE"}) {
        SCOPED_TRACE(keyword);
        const std::string text = "\xef\xbb\xbf<?xml " + keyword + "=\"><r>" + nested(kOver) + "</r>";
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        EXPECT_EQ(qeb::nestingWithinBound(text.c_str()), treeDepth(document) <= kMaxElementDepth);
    }
    uselocale(previous);
    freelocale(turkish);
}

// A document deep enough to crash TinyXML many times over, on a thread with
// a player's 1 MiB stack: refused as a parse failure. A realistic depth on
// the same thread converts.
class DeepNestingTest : public LibraryTest {
protected:
    struct Run {
        LibraryTest *test;
        std::string document;
        ReadResult result;
    };

    ReadResult convertOnSmallStack(const std::string &document) {
        Run run{this, document, {}};
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, 1u << 20);
        pthread_t thread;
        EXPECT_EQ(pthread_create(&thread, &attributes, &DeepNestingTest::convertRun, &run), 0);
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attributes);
        return run.result;
    }

    static void *convertRun(void *argument) {
        Run &run = *static_cast<Run *>(argument);
        run.result = static_cast<DeepNestingTest *>(run.test)->convert(run.document);
        return nullptr;
    }
};

TEST_F(DeepNestingTest, HundredThousandLevelsAreRefused) {
    const std::size_t depth = 100000;
    const struct {
        const char *name;
        std::string document;
    } documents[] = {
        {"plain", nested(depth, "<div begin=\"1.0s\" end=\"2.0s\">x", "</div>")},
        {"behind a quote a character reference hides", "<r t=\"&#x\"x41;\">" + nested(depth) + "</r>"},
        {"end tags a lead byte swallows", kNoEncoding + repeated("<a>\xf0</a>", depth)},
        {"end tags a character reference hides", repeated("<a>&#</a>#1;", depth)},
        {"tags behind lead bytes, unquoted encoding",
         "<?xml version=\"1.0\" encoding=&#85;TF-8?><r>" + repeated("\xf0<a>", depth)},
        {"a byte order mark in the declaration", "\xef\xbb\xbf<?xml\xef\xbb\xbfversion='>'?>" + nested(depth)},
    };
    for (const auto &d : documents) {
        SCOPED_TRACE(d.name);
        const ReadResult result = convertOnSmallStack(d.document);
        EXPECT_EQ(result.status, -1);
        EXPECT_EQ(result.printed, kXmlRefused);
    }
}

// tt, body and divs around a timed p, the deepest element, at `depth`.
std::string cueAtDepth(std::size_t depth) {
    return "<tt><body>" + repeated("<div>", depth - 3) + "<p begin=\"1.0s\" end=\"2.5s\">deep</p>" +
           repeated("</div>", depth - 3) + "</body></tt>";
}

// The bound itself must be safe on a player's stack: TinyXML parses and
// deletes the deepest document the guard lets through.
TEST_F(DeepNestingTest, CueAtTheBoundConverts) {
    const ReadResult result = convertOnSmallStack(cueAtDepth(kMaxElementDepth));
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.printed, "");
    EXPECT_EQ(result.cues, (std::vector<Cue>{{1000, 1500, "deep", static_cast<int32_t>(kMaxElementDepth)}}));
    EXPECT_EQ(result.pairs, std::vector<Pair>{});
}

// Depths written out, not derived from the bound, so that raising it fails
// here: 1001 is one past it, and 4000 stays below the depth at which TinyXML
// overflows this stack (4645 on x86-64, 6520 on armhf), so a bound raised
// that far fails this check instead of crashing the run.
TEST_F(DeepNestingTest, DepthsPastTheBoundAreRefused) {
    for (const std::size_t depth : {1001u, 4000u}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const ReadResult result = convertOnSmallStack(cueAtDepth(depth));
        EXPECT_EQ(result.status, -1);
        EXPECT_EQ(result.printed, kXmlRefused);
    }
}

TEST_F(DeepNestingTest, RealisticDepthConverts) {
    // tt, body and div, 60 more levels, and the cue at level 64.
    const std::string document = "<tt><body><div>" + repeated("<div>", 60) +
                                 "<p begin=\"1.0s\" end=\"2.5s\" role=\"x\">deep</p>" + repeated("</div>", 60) +
                                 "</div></body></tt>";
    const ReadResult result = convertOnSmallStack(document);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.printed, "");
    EXPECT_EQ(result.cues, (std::vector<Cue>{{1000, 1500, "deep", 64}}));
    EXPECT_EQ(result.pairs, (std::vector<Pair>{{64, "role", "x"}}));
}

}  // namespace
}  // namespace qeb_test
