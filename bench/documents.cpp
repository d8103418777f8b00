// Generated TTML documents. Every cue carries what a real subtitle file
// does: an id, a style, begin and end (both time forms across the
// document), entities and a line-break tag in its text.
#include "documents.h"

#include <cstdio>
#include <cstdlib>

#include "real_shapes.h"

namespace qeb_bench {
namespace {

const char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" xml:lang=\"en\">\n"
    "<head><styling><style xml:id=\"s1\" tts:color=\"white\"/></styling></head>\n"
    "<body>";
const char kTail[] = "</body></tt>\n";
constexpr uint32_t kHeadPairs = 3 + 2;  // tt's three attributes, the style's two

}  // namespace

std::string clockTime(uint32_t ms) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u:%02u", ms / 3600000 % 100, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000 * 30 / 1000);
    return text;
}

std::string offsetTime(uint32_t tenths) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%us", tenths / 10 % 100, tenths % 10);
    return text;
}

namespace {

// Even cues use clock times, odd ones offset times.
void appendTimes(std::string &out, uint32_t cue) {
    if (cue % 2 == 0) {
        const uint32_t beginMs = cue * 2000;
        out += " begin=\"" + clockTime(beginMs) + "\" end=\"" + clockTime(beginMs + 1500) + "\"";
    } else {
        const uint32_t beginTenths = cue % 980;
        out += " begin=\"" + offsetTime(beginTenths) + "\" end=\"" + offsetTime(beginTenths + 15) + "\"";
    }
}

void appendParagraphStart(std::string &out, uint32_t cue) {
    out += "<p xml:id=\"c" + std::to_string(cue) + "\"";
    appendTimes(out, cue);
    out += " style=\"s1\">";
}

void appendCue(std::string &out, uint32_t cue) {
    appendParagraphStart(out, cue);
    out += "Line one of cue " + std::to_string(cue) +
           ", &quot;quoted&quot; &amp; &lt;marked&gt;<br/>and the second line of it</p>\n";
}

}  // namespace

Document cueDocument(uint32_t cues) {
    Document document{kHead, cues, kHeadPairs + 2 * cues};
    document.text += "<div>\n";
    for (uint32_t cue = 0; cue < cues; ++cue) appendCue(document.text, cue);
    document.text += "</div>";
    document.text += kTail;
    return document;
}

Document cueDocumentOfSize(std::size_t bytes) {
    Document document{kHead, 0, kHeadPairs};
    document.text += "<div>\n";
    const std::size_t closing = std::string("</div>").size() + std::string(kTail).size();
    while (document.text.size() + closing < bytes) {
        appendCue(document.text, document.expectedCues++);
        document.expectedPairs += 2;
    }
    document.text += "</div>";
    document.text += kTail;
    return document;
}

Document deepDocument() {
    constexpr uint32_t kSections = 100;
    constexpr uint32_t kCuesPerSection = 10;
    Document document{kHead, kSections * kCuesPerSection, kHeadPairs + 1};
    document.text += "<div xml:id=\"main\">\n";
    for (uint32_t section = 0; section < kSections; ++section) {
        document.text += "<div xml:id=\"unit" + std::to_string(section) +
                         "\"><div region=\"r1\"><div><div><div><div>\n";
        document.expectedPairs += 2;
        for (uint32_t k = 0; k < kCuesPerSection; ++k) {
            const uint32_t cue = section * kCuesPerSection + k;
            appendParagraphStart(document.text, cue);
            // Each span has text and a style but no times: one pair and one
            // refusal message apiece.
            document.text += "Speaker " + std::to_string(cue) +
                             ": <span style=\"s1\">said &amp; <span tts:fontStyle=\"italic\">meant</span>"
                             " it<br/>twice</span></p>\n";
            document.expectedPairs += 2 + 2;
        }
        document.text += "</div></div></div></div></div></div>\n";
    }
    document.text += "</div>";
    document.text += kTail;
    return document;
}

Document longTextDocument() {
    constexpr uint32_t kCues = 256;
    constexpr std::size_t kTextBytes = 4096;
    const std::string words[] = {"subtitle ", "text ", "&amp; ", "more ", "words ", "&lt;here&gt; ", "<br/>"};
    Document document{kHead, kCues, kHeadPairs + 2 * kCues};
    document.text += "<div>\n";
    for (uint32_t cue = 0; cue < kCues; ++cue) {
        appendParagraphStart(document.text, cue);
        std::size_t written = 0;
        for (uint32_t word = cue; written < kTextBytes; ++word) {
            const std::string &next = words[word % 7];
            document.text += next;
            written += next.size();
        }
        document.text += "end</p>\n";
    }
    document.text += "</div>";
    document.text += kTail;
    return document;
}

bool documentByName(const std::string &name, Document *document) {
    if (name.rfind("cues:", 0) == 0) {
        *document = cueDocument(static_cast<uint32_t>(std::strtoul(name.c_str() + 5, nullptr, 10)));
    } else if (name.rfind("mib:", 0) == 0) {
        *document = cueDocumentOfSize(std::strtoul(name.c_str() + 4, nullptr, 10) << 20);
    } else if (name == "deep") {
        *document = deepDocument();
    } else if (name == "long") {
        *document = longTextDocument();
    } else {
        return realShapeByName(name, document);
    }
    return true;
}

std::string lineBreakPiece(std::size_t bytes, uint32_t lineBreaks) {
    // Markup as dense as in a cue document: three tags to about 100 bytes.
    const std::string opening = "<p begin=\"00:00:01:00\" end=\"00:00:02:00\">Some words of one line";
    const std::string closing = "and the next line</p>\n";
    std::string piece;
    piece.reserve(bytes);
    const std::size_t stride = bytes / lineBreaks;
    for (uint32_t tag = 0; tag < lineBreaks; ++tag) {
        const std::size_t tagStart = (tag + 1) * stride - closing.size() - 5;
        piece += opening;
        while (piece.size() < tagStart) piece += ' ';
        piece += "<br/>" + closing;
    }
    while (piece.size() < bytes) piece += ' ';
    return piece;
}

}  // namespace qeb_bench
