// Generated TTML documents. Every cue carries what a real subtitle file
// does: an id, a style, begin and end (both time forms across the
// document), entities and a line-break tag in its text.
#include "documents.h"

#include <cstdlib>

#include "real_shapes.h"

namespace qeb_bench {
namespace {

using qeb_test::Pair;
using qeb_test::TimedDocumentWriter;
using qeb_test::TimedParagraph;
using qeb_test::TimeForm;

// tt (three attributes), head, styling, style (two) and body.
void writeHead(TimedDocumentWriter &writer) {
    // The 5 counts the start tags in the literal, and the first number of each pair is its
    // element's place in that count: tt is 1, style is 4. A tag or attribute added to the text
    // needs the count and the pairs changed with it.
    writer.structure(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" xml:lang=\"en\">\n"
        "<head><styling><style xml:id=\"s1\" tts:color=\"white\"/></styling></head>\n"
        "<body>",
        5,
        {{1, "xmlns", "http://www.w3.org/ns/ttml"},
         {1, "xmlns:tts", "http://www.w3.org/ns/ttml#styling"},
         {1, "xml:lang", "en"},
         {4, "xml:id", "s1"},
         {4, "tts:color", "white"}});
}

// Closes what writeHead opened. The outer div is the callers' own, so they put its end tag ahead
// of this.
const char kTail[] = "</body></tt>\n";

// An id, begin and end, and a style. Even cues use clock times, odd ones
// offset times.
TimedParagraph cueParagraph(uint32_t cue) {
    TimedParagraph p;
    if (cue % 2 == 0) {
        // Widened before the multiplication, so a large cue number cannot overflow 32 bits. Cue 2
        // runs from 4000 to 5500 ms.
        const int64_t beginMs = int64_t{cue} * 2000;
        p.begin = {beginMs, TimeForm::Clock};
        p.end = {beginMs + 1500, TimeForm::Clock};
    } else {
        // The remainder keeps offset times short: odd cues begin at 97900 ms at the latest (cue
        // 979), and cue 981 starts again at 100 ms.
        const int64_t beginMs = int64_t{cue % 980} * 100;
        p.begin = {beginMs, TimeForm::Offset};
        p.end = {beginMs + 1500, TimeForm::Offset};
    }
    p.before.push_back(qeb_test::plainAttribute("xml:id", "c" + std::to_string(cue)));
    p.after.push_back(qeb_test::plainAttribute("style", "s1"));
    return p;
}

void writeCue(TimedDocumentWriter &writer, uint32_t cue) {
    TimedParagraph p = cueParagraph(cue);
    // The markup and the text expected from it are two hand-kept literals. Entities appear decoded
    // in the second, and the tag as a single space, so a change to one needs the same change in
    // the other.
    p.content = "Line one of cue " + std::to_string(cue) +
                ", &quot;quoted&quot; &amp; &lt;marked&gt;<br/>and the second line of it";
    p.text = "Line one of cue " + std::to_string(cue) + ", \"quoted\" & <marked> and the second line of it";
    writer.paragraph(p);
    writer.structure("\n");
}

}  // namespace

GeneratedDocument cueDocument(uint32_t cues) {
    TimedDocumentWriter writer;
    writeHead(writer);
    writer.structure("<div>\n", 1);
    for (uint32_t cue = 0; cue < cues; ++cue) writeCue(writer, cue);
    writer.structure(std::string("</div>") + kTail);
    return writer.document();
}

GeneratedDocument cueDocumentOfSize(std::size_t bytes) {
    TimedDocumentWriter writer;
    writeHead(writer);
    writer.structure("<div>\n", 1);
    // These are the 19 bytes written after the loop. Counting them in the loop condition makes the
    // finished document reach `bytes` with less than one cue to spare. A size smaller than the
    // head gives a document without cues.
    const std::size_t closing = std::string("</div>").size() + std::string(kTail).size();
    for (uint32_t cue = 0; writer.size() + closing < bytes; ++cue) writeCue(writer, cue);
    writer.structure(std::string("</div>") + kTail);
    return writer.document();
}

GeneratedDocument deepDocument() {
    constexpr uint32_t kSections = 100;
    constexpr uint32_t kCuesPerSection = 10;
    TimedDocumentWriter writer;
    writeHead(writer);
    writer.structure("<div xml:id=\"main\">\n", 1, {{1, "xml:id", "main"}});
    for (uint32_t section = 0; section < kSections; ++section) {
        const std::string unit = "unit" + std::to_string(section);
        // Six start tags: the unit div is 1, the region div 2, and the four bare ones have no
        // pairs. The six end tags after the cues must match.
        writer.structure("<div xml:id=\"" + unit + "\"><div region=\"r1\"><div><div><div><div>\n", 6,
                         {{1, "xml:id", unit}, {2, "region", "r1"}});
        for (uint32_t k = 0; k < kCuesPerSection; ++k) {
            // Runs on across sections (section 3, k 4 is cue 34), so ids stay unique and the two
            // time forms keep alternating.
            const uint32_t cue = section * kCuesPerSection + k;
            TimedParagraph p = cueParagraph(cue);
            // Each span has text and a style but no times: one pair and one
            // refusal message apiece.
            p.content = "Speaker " + std::to_string(cue) +
                        ": <span style=\"s1\">said &amp; <span tts:fontStyle=\"italic\">meant</span>"
                        " it<br/>twice</span>";
            // The expected text stops where the first span starts, without the space ahead of it.
            p.text = "Speaker " + std::to_string(cue) + ":";
            // Inner elements are numbered in document order, the outer span 1 and the nested one
            // 2. The line-break tag is not counted.
            p.innerElements = 2;
            p.innerPairs = {{1, "style", "s1"}, {2, "tts:fontStyle", "italic"}};
            writer.paragraph(p);
            writer.structure("\n");
        }
        writer.structure("</div></div></div></div></div></div>\n");
    }
    writer.structure(std::string("</div>") + kTail);
    return writer.document();
}

GeneratedDocument longTextDocument() {
    constexpr uint32_t kCues = 256;
    constexpr std::size_t kTextBytes = 4096;
    // Read in step with wordsRead by the same index, so both need seven entries in the same order.
    const std::string words[] = {"subtitle ", "text ", "&amp; ", "more ", "words ", "&lt;here&gt; ", "<br/>"};
    // The tag becomes white space, which merges with the space ahead of it
    // or, first in the text, is trimmed.
    const std::string wordsRead[] = {"subtitle ", "text ", "& ", "more ", "words ", "<here> ", ""};
    TimedDocumentWriter writer;
    writeHead(writer);
    writer.structure("<div>\n", 1);
    for (uint32_t cue = 0; cue < kCues; ++cue) {
        TimedParagraph p = cueParagraph(cue);
        std::size_t written = 0;
        // Starting at the cue's own number makes neighbouring texts begin with different words;
        // cue 6 begins with the tag.
        for (uint32_t word = cue; written < kTextBytes; ++word) {
            p.content += words[word % 7];
            p.text += wordsRead[word % 7];
            // Counts bytes of markup, not of text read, so the expected text is shorter than
            // kTextBytes wherever entities or tags occur.
            written += words[word % 7].size();
        }
        // A closing word keeps white space off the end, where trimming would make the two texts
        // differ.
        p.content += "end";
        p.text += "end";
        writer.paragraph(p);
        writer.structure("\n");
    }
    writer.structure(std::string("</div>") + kTail);
    return writer.document();
}

bool documentByName(const std::string &name, GeneratedDocument *document) {
    // Finding the prefix at position 0 is a starts-with test. A number without digits reads as 0,
    // so "cues:" alone gives a document with no cues.
    if (name.rfind("cues:", 0) == 0) {
        *document = cueDocument(static_cast<uint32_t>(std::strtoul(name.c_str() + 5, nullptr, 10)));
    } else if (name.rfind("mib:", 0) == 0) {
        *document = cueDocumentOfSize(std::strtoul(name.c_str() + 4, nullptr, 10) << 20);
    } else if (name == "deep") {
        *document = deepDocument();
    } else if (name == "long") {
        *document = longTextDocument();
    } else {
        // Names not matched above go on to the real shapes, whose false leaves *document
        // untouched.
        return realShapeByName(name, document);
    }
    return true;
}

// `lineBreaks` must not be zero, as it divides `bytes`, and each stride needs at least 90 bytes
// for the opening, tag and closing.
std::string lineBreakPiece(std::size_t bytes, uint32_t lineBreaks) {
    // Markup as dense as in a cue document: three tags to about 100 bytes.
    const std::string opening = "<p begin=\"00:00:01:00\" end=\"00:00:02:00\">Some words of one line";
    const std::string closing = "and the next line</p>\n";
    std::string piece;
    piece.reserve(bytes);
    const std::size_t stride = bytes / lineBreaks;
    for (uint32_t tag = 0; tag < lineBreaks; ++tag) {
        // The 5 is the length of the tag. With 1048576 bytes and 10000 tags the stride is 104: the
        // first tag starts at 77, after 14 spaces of padding, and its line ends at 104. The
        // remaining 8576 bytes are filled with spaces at the end.
        const std::size_t tagStart = (tag + 1) * stride - closing.size() - 5;
        piece += opening;
        while (piece.size() < tagStart) piece += ' ';
        piece += "<br/>" + closing;
    }
    while (piece.size() < bytes) piece += ' ';
    return piece;
}

}  // namespace qeb_bench
