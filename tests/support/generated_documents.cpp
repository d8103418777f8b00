/*
 * Builds TTML text of any length together with the cues and pairs its conversion should give, and
 * cuts text into pieces for sending. The writer receives each paragraph in two forms, the source
 * as written and the text expected back, so both must change together. Cutting is separate from
 * building and works on any string, but keeps its cuts away from line break tags.
 */
#include "support/generated_documents.h"

#include <algorithm>

namespace qeb_test {
namespace {

// The end of paragraph i lies at i + 1.5 s, written as offset time while the
// seconds fit the two characters the offset form reads.
Time endTime(std::size_t i) {
    const int64_t ms = static_cast<int64_t>(i) * 1000 + 1500;
    // Paragraph 98 ends at 99.5 s and still uses offset time; paragraph 99 ends at 100.5 s and
    // switches to clock time.
    return {ms, i + 1 < 100 ? TimeForm::Offset : TimeForm::Clock};
}

}  // namespace

GeneratedDocument timedParagraphs(const ParagraphOptions &options) {
    TimedDocumentWriter writer(options.timeOffsetMs + options.timeBaseMs);
    // The 3 matches the elements opened here, tt, body and div. Each listed attribute carries its
    // element's number, so tt is 1 and div is 3.
    writer.structure("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xml:lang=\"en\"><body><div region=\"r1\" xml:id=\"d1\">\n",
                     3, {{1, "xml:lang", "en"}, {3, "region", "r1"}, {3, "xml:id", "d1"}});
    const std::string textFill(options.textFill, 'x');
    const std::string valueFill(options.valueFill, 'v');
    for (std::size_t i = 0; i < options.count; ++i) {
        const int64_t frames = static_cast<int64_t>(i % 30);
        TimedParagraph p;
        // The division truncates: frame 1 gives 33 ms and frame 29 gives 966 ms. Since the end
        // lies at 1500 ms past the same second, a cue lasts at least 534 ms.
        p.begin = {static_cast<int64_t>(i) * 1000 + frames * 1000 / 30, TimeForm::Clock};
        p.end = endTime(i);
        const Attribute style = plainAttribute("style", "s" + std::to_string(i % 7));
        // Odd paragraphs put their times after the other attributes.
        if (i % 2 == 0) {
            p.after.push_back(style);
        } else {
            p.before.push_back(style);
            p.endFirst = true;
        }
        // Source form, then expected form: the entity shrinks to one character, so the expected
        // value is valueFill + 1 bytes long.
        if (options.valueFill != 0) p.after.push_back({"title", "&lt;" + valueFill, "<" + valueFill});
        p.content = "cue " + std::to_string(i) + " &amp; more";
        p.text = "cue " + std::to_string(i) + " & more";
        if (options.lineBreaks) {
            p.content += "<br/>line";
            p.text += " line";
        }
        if (options.textFill != 0) {
            // The newline and the blank after it are expected back as a single space.
            p.content += "\n " + textFill;
            p.text += " " + textFill;
        }
        writer.paragraph(p);
        writer.structure("\n");
    }
    writer.structure("</div></body></tt>\n");
    return writer.document();
}

namespace {

// Whether a tag starting before the cut reaches it or ends right at it.
bool cutsOrEndsTag(const std::string &text, std::size_t cut) {
    static const std::string kTag = "<br/>";
    // Only starts from cut - 5 to cut - 1 matter: the first ends right at the cut, the others
    // straddle it. A tag starting at the cut stays whole in the next piece.
    const std::size_t from = cut >= kTag.size() ? cut - kTag.size() : 0;
    for (std::size_t s = from; s < cut; ++s) {
        if (text.compare(s, kTag.size(), kTag) == 0) return true;
    }
    return false;
}

}  // namespace

// pieceSize must be at least 1, or start would not advance. With 4, "ab<br/>cd" becomes "ab<br/>c"
// and "d".
std::vector<std::string> piecesOf(const std::string &text, std::size_t pieceSize) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t length = std::min(pieceSize, text.size() - start);
        while (start + length < text.size() && cutsOrEndsTag(text, start + length)) ++length;
        pieces.push_back(text.substr(start, length));
        start += length;
    }
    return pieces;
}

}  // namespace qeb_test
