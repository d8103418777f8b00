// Fixes carried out on a copy: attribute edits in place or last, a
// line-break element written as <br/> (and the element numbers after it
// moving up, as the library will number them), and a UTF-8 declaration that
// makes a reference decode to the character it names.
#include "lint/edit.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "model/author_reading.h"

namespace subparse {
namespace {

// The edits on a document without line-break tags the library rewrites
// (its held form is its own bytes).
EditedDocument edited(const std::string &text, const std::vector<Edit> &edits) {
    const AuthorReading reading = readAsAuthorMeant(text, text);
    EXPECT_TRUE(reading.parsed) << text;
    return reading.parsed ? applyEdits(reading, text, edits) : EditedDocument();
}

TEST(ApplyEdits, SetsAndRemovesAttributesOfTheNumberedElement) {
    const EditedDocument fixed = edited("<tt><body><p end=\"2.0s\" xml:endTag=\"x\" begin=\"1.0s\">A</p></body></tt>",
                                        {{Edit::Action::SetAttribute, 3, "begin", "00:00:01:00"},
                                         {Edit::Action::SetAttributeLast, 3, "end", "00:00:02:00"},
                                         {Edit::Action::RemoveAttribute, 2, "nothing", ""}});
    EXPECT_EQ(fixed.bytes, "<tt><body><p xml:endTag=\"x\" begin=\"00:00:01:00\" end=\"00:00:02:00\">A</p></body></tt>");
    EXPECT_EQ(fixed.numberAfter, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(ApplyEdits, ALineBreakWrittenAsTheLibraryRewritesItLosesItsNumber) {
    const EditedDocument fixed = edited("<tt><body><p>a<br />b</p><p>c</p></body></tt>",
                                        {{Edit::Action::LineBreakTag, 4, "", ""}});
    EXPECT_EQ(fixed.bytes, "<tt><body><p>a<br/>b</p><p>c</p></body></tt>");
    EXPECT_EQ(fixed.numberAfter, (std::vector<int32_t>{0, 1, 2, 3, 0, 4}));
}

TEST(ApplyEdits, LineBreaksTheLibraryRewroteStayRewritten) {
    const std::string original = "<tt><body><p>a<br/>b</p><p>c</p></body></tt>";
    std::string held = original;
    held.replace(held.find("<br/>"), 5, " \n   ");
    const AuthorReading reading = readAsAuthorMeant(original, held);
    ASSERT_TRUE(reading.parsed);
    const EditedDocument edited = applyEdits(reading, original, {});
    EXPECT_EQ(edited.bytes, original);
    EXPECT_EQ(edited.numberAfter, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// Lint releases the reading's parses before the library reads a fixed
// document: the edits must find their elements without them, and the
// parse made again must name the same elements.
TEST(ApplyEdits, WorksOnTheNumbersAloneOnceTheParsesAreReleased) {
    const std::string original = "<tt><body><p>a<br/>b</p><p begin=\"1s\">c</p></body></tt>";
    std::string held = original;
    held.replace(held.find("<br/>"), 5, "     ");
    AuthorReading reading = readAsAuthorMeant(original, held);
    ASSERT_TRUE(reading.parsed);
    const std::vector<Edit> edits = {{Edit::Action::SetAttribute, 4, "end", "00:00:02:00"}};
    const EditedDocument withParses = applyEdits(reading, original, edits);
    releaseParses(&reading);
    EXPECT_EQ(reading.document, nullptr);
    EXPECT_TRUE(reading.elementByNumber.empty());
    const EditedDocument without = applyEdits(reading, original, edits);
    EXPECT_EQ(without.bytes, "<tt><body><p>a<br/>b</p><p begin=\"1s\" end=\"00:00:02:00\">c</p></body></tt>");
    EXPECT_EQ(without.bytes, withParses.bytes);
    EXPECT_EQ(without.numberAfter, withParses.numberAfter);

    parseOriginalAgain(original, &reading);
    ASSERT_EQ(reading.elementByNumber.size(), 5u);
    EXPECT_STREQ(reading.elementByNumber[3]->Value(), "p");
    EXPECT_STREQ(reading.elementByNumber[4]->Attribute("begin"), "1s");
}

TEST(ApplyEdits, AUtf8DeclarationDecodesReferencesToTheirCharacters) {
    EXPECT_EQ(edited("<tt><body><p>It&#x2019;s</p></body></tt>", {{Edit::Action::DeclareUtf8, 0, "", ""}}).bytes,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><tt><body><p>It\xE2\x80\x99s</p></body></tt>");
}

TEST(EditText, SaysTheEditAsAReaderWritesIt) {
    EXPECT_EQ(editText({Edit::Action::SetAttribute, 4, "end", "00:00:05:00"}), "end=\"00:00:05:00\"");
    EXPECT_EQ(editText({Edit::Action::SetAttributeLast, 4, "end", "00:00:05:00"}),
              "end=\"00:00:05:00\" as the last attribute");
    EXPECT_EQ(editText({Edit::Action::RemoveAttribute, 4, "begin", ""}), "remove begin");
    EXPECT_EQ(editText({Edit::Action::LineBreakTag, 5, "", ""}), "write <br/>");
}

}  // namespace
}  // namespace subparse
