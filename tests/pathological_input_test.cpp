// Inputs a network can deliver and no author writes: huge values, huge
// counts, broken syntax, broken encodings and times at the limits. Each must
// return the contract's status with the exact messages and, where it
// converts, the exact cues and pairs.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "qeb_subparse.h"
#include "support/generated_documents.h"
#include "support/library_fixture.h"

namespace qeb_test {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

struct PathologicalCase {
    const char *name;
    std::function<GeneratedDocument()> build;  // the document and its conversion
    int32_t status;
    std::string printed;
    int32_t timeOffsetMs = 0;
    int64_t timeBaseMs = 0;
};

// One timed paragraph (element 2 under a bare tt root) with the given
// attributes and content.
std::string timedParagraph(const std::string &attributes, const std::string &content) {
    return "<tt><p begin=\"1.0s\" end=\"2.0s\"" + attributes + ">" + content + "</p></tt>";
}

GeneratedDocument refused(const std::string &text) { return {text, {}}; }

GeneratedDocument oneCue(const std::string &text, const std::string &cueText, std::vector<Pair> pairs = {}) {
    return {text, {{{1000, 1000, cueText, 2}}, std::move(pairs)}};
}

GeneratedDocument hugeAttributeValue() {
    const std::string value(16 * kMiB, 'v');
    return oneCue(timedParagraph(" title=\"" + value + "\"", "t"), "t", {{2, "title", value}});
}

GeneratedDocument hugeText() {
    const std::string text(16 * kMiB, 't');
    return oneCue(timedParagraph("", text), text);
}

// TinyXML checks every new attribute name against all earlier ones.
GeneratedDocument tenThousandAttributes() {
    std::string attributes;
    std::vector<Pair> pairs;
    for (int i = 0; i < 10000 - 2; ++i) {
        const std::string name = "a" + std::to_string(i);
        attributes += " " + name + "=\"" + std::to_string(i * 7) + "\"";
        pairs.push_back({2, name, std::to_string(i * 7)});
    }
    return oneCue(timedParagraph(attributes, "many"), "many", pairs);
}

// Every tag but none at the piece's end is rewritten, and condensing makes
// the 64 MiB of white space one blank.
GeneratedDocument lineBreakFlood() {
    const std::string head = "<tt><p begin=\"1.0s\" end=\"2.0s\">a";
    const std::string tail = "b</p></tt>";
    std::string text = head;
    text.reserve(64 * kMiB);
    while (text.size() + 5 + tail.size() <= 64 * kMiB) text += "<br/>";
    text += tail;
    return oneCue(text, "a b");
}

// Without a declaration TinyXML reads the legacy encoding: a character
// reference becomes the low byte of its number, and a 0 byte ends the C
// string the walk receives.
GeneratedDocument characterReferences() {
    return oneCue(timedParagraph(" z=\"x&#0;y\" o=\"x&#1114112;y\" f=\"x&#x1FF;y\"", "a&#65;&#x42;&#0;b"), "aAB",
                  {{2, "z", "x"}, {2, "o", "x"}, {2, "f", "x\xffy"}});
}

GeneratedDocument timesAtTheLimits() {
    // Two characters per field: 99 is the largest each can hold.
    const int64_t begin = ((99 * 60 + 99) * 60 + 99) * 1000 + 98 * 1000 / 30;
    const int64_t end = ((99 * 60 + 99) * 60 + 99) * 1000 + 99 * 1000 / 30;
    const std::string text = "<tt><p begin=\"99:99:99:98\" end=\"99:99:99:99\">max</p>"
                             "<p begin=\"-9:-9:-9:-9\" end=\"99.9s\">negative</p>"
                             "<p begin=\"0.0s\" end=\"00:00:00:01\">frame</p></tt>";
    const int32_t offset = std::numeric_limits<int32_t>::max();
    const int64_t base = std::numeric_limits<int64_t>::max();
    // Starts wrap in two's complement beyond the 64-bit range.
    auto wrapped = [&](int64_t ms) {
        return static_cast<int64_t>(static_cast<uint64_t>(ms) + static_cast<uint64_t>(int64_t{offset}) +
                                    static_cast<uint64_t>(base));
    };
    return {text, {{{wrapped(begin), static_cast<int32_t>(end - begin), "max", 2}, {wrapped(0), 33, "frame", 4}}, {}}};
}

const std::string kNegativeTime = std::to_string(((-9 * 60 - 9) * 60 - 9) * 1000 + (-9 * 1000) / 30);

const PathologicalCase kCases[] = {
    {"HugeAttributeValue", hugeAttributeValue, 0, ""},
    {"HugeText", hugeText, 0, ""},
    {"TwoHundredThousandSiblingCues", [] { return timedParagraphs({200000}); }, 0, ""},
    {"TenThousandAttributesOnOneElement", tenThousandAttributes, 0, ""},
    {"SixtyFourMiBOfLineBreaks", lineBreakFlood, 0, ""},
    {"UnterminatedComment", [] { return refused(timedParagraph("", "a<!-- open")); }, -1, kXmlRefused},
    // At the top level TinyXML takes an open comment to the end of the text.
    {"UnterminatedCommentAfterTheRoot", [] { return oneCue(timedParagraph("", "a") + "<!-- open", "a"); }, 0, ""},
    {"UnterminatedCdata", [] { return refused(timedParagraph("", "<![CDATA[open")); }, -1, kXmlRefused},
    {"UnterminatedAttributeValue", [] { return refused("<tt><p begin=\"1.0s>x</p></tt>"); }, -1, kXmlRefused},
    {"InvalidUtf8PassesThrough", [] { return oneCue(timedParagraph("", "a\xff\xfe" "b\x80"), "a\xff\xfe" "b\x80"); }, 0, ""},
    {"LeadByteBeforeEndTag", [] { return oneCue(timedParagraph("", "a\xf0"), "a\xf0"); }, 0, ""},
    {"LeadByteEndingTheText", [] { return refused("<tt><p begin=\"1.0s\" end=\"2.0s\">ab\xf0"); }, -1, kXmlRefused},
    {"LoneByteOrderMark", [] { return refused("\xef\xbb\xbf"); }, -1, kXmlRefused},
    {"ByteOrderMarkThenDocument", [] { return oneCue("\xef\xbb\xbf" + timedParagraph("", "bom"), "bom"); }, 0, ""},
    {"CharacterReferencesOutOfRange", characterReferences, 0, ""},
    {"TimesAtTheLimits", timesAtTheLimits, 0,
     "ms error check it:98!ms error check it:99!time stamp not correct,start:" + kNegativeTime + ",end:99900!\n",
     std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max()},
};

void PrintTo(const PathologicalCase &c, std::ostream *os) { *os << c.name; }

class PathologicalInputTest : public LibraryTest, public ::testing::WithParamInterface<PathologicalCase> {};

TEST_P(PathologicalInputTest, ConvertsOrRefusesExactly) {
    const PathologicalCase &c = GetParam();
    const GeneratedDocument document = c.build();
    const ReadResult result = convert(document.text, c.timeOffsetMs, c.timeBaseMs);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.printed, c.printed);
    EXPECT_EQ(result.cues, document.expected.cues);
    EXPECT_EQ(result.pairs, document.expected.pairs);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PathologicalInputTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PathologicalCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qeb_test
