// The bytes a cue's text arrives as, as the header states them: character
// references keep their character (as UTF-8) only in a document that reads
// as UTF-8; otherwise each becomes one byte, its number modulo 256. Raw
// bytes pass unchanged either way, and UTF-16 documents are refused.
#include <gtest/gtest.h>

#include <string>

#include "support/library_fixture.h"
#include "support/stdout_capture.h"

namespace qeb_test {
namespace {

struct EncodingCase {
    const char *name;
    const char *head;  // what comes before the root element
    bool readsUtf8;
};

void PrintTo(const EncodingCase &c, std::ostream *os) { *os << c.name; }

const EncodingCase kHeads[] = {
    {"NoDeclaration", "", false},
    {"DeclarationWithoutEncoding", "<?xml version=\"1.0\"?>", true},
    {"Utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", true},
    {"Utf8WithoutHyphenInLowerCase", "<?xml version=\"1.0\" encoding=\"utf8\"?>", true},
    {"ByteOrderMark", "\xEF\xBB\xBF", true},
    {"CommentThenUtf8Declaration", "<!-- c --><?xml version=\"1.0\" encoding=\"UTF-8\"?>", true},
    {"Latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
    {"Utf16NamedInAsciiText", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", false},
};

class CharacterEncodingTest : public LibraryTest, public ::testing::WithParamInterface<EncodingCase> {
protected:
    // The text of the one cue a paragraph holding `content` gives.
    std::string cueText(const std::string &content) {
        const ReadResult result =
            convert(std::string(GetParam().head) + "<tt><p begin=\"1.0s\" end=\"2.0s\">" + content + "</p></tt>");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.printed, "");
        if (result.cues.size() != 1) {
            ADD_FAILURE() << "expected one cue, got " << result.cues.size();
            return {};
        }
        return result.cues[0].text;
    }
};

TEST_P(CharacterEncodingTest, ReferencesAndRawBytes) {
    const bool utf8 = GetParam().readsUtf8;
    struct {
        const char *content;
        std::string asUtf8;
        std::string asOneByte;
    } cases[] = {
        {"A&#x41;&#66;", "AAB", "AAB"},
        {"&#xE9;", "\xC3\xA9", "\xE9"},
        {"&#x20A9;", "\xE2\x82\xA9", "\xA9"},
        {"&#x1F600;", "\xF0\x9F\x98\x80", ""},  // 0x00 as one byte ends the text
        {"a&#x100;b", "a\xC4\x80" "b", "a"},
        {"\xC3\xA9\xE6\x97\xA5\xFF", "\xC3\xA9\xE6\x97\xA5\xFF", "\xC3\xA9\xE6\x97\xA5\xFF"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(escaped(cueText(c.content)), escaped(utf8 ? c.asUtf8 : c.asOneByte)) << c.content;
    }
}

INSTANTIATE_TEST_SUITE_P(Heads, CharacterEncodingTest, ::testing::ValuesIn(kHeads),
                         [](const ::testing::TestParamInfo<EncodingCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(LibraryTest, Utf16DocumentsAreRefused) {
    const std::string withMark("\xFF\xFE<\0t\0t\0/\0>\0", 12);
    const std::string bigEndian("\xFE\xFF\0<\0t\0t\0/\0>", 12);
    const std::string withoutMark("<\0t\0t\0/\0>\0", 10);
    EXPECT_EQ(convert(withMark).printed, kXmlRefused);
    EXPECT_EQ(convert(bigEndian).printed, kXmlRefused);
    // The NUL after '<' ends the text: a document with no element.
    EXPECT_EQ(convert(withoutMark).printed, "call _TTML_Dump_Element failed!prase data failed:ffffffff!\n");
    EXPECT_EQ(convert(withoutMark).status, -1);
}

}  // namespace
}  // namespace qeb_test
