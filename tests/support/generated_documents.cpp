#include "support/generated_documents.h"

#include <cstdio>

namespace qeb_test {
namespace {

constexpr int32_t kFirstParagraphNumber = 4;  // tt, body and div come first

std::string clockTime(std::size_t seconds, std::size_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02zu:%02zu:%02zu:%02zu", seconds / 3600, seconds / 60 % 60, seconds % 60,
                  frames);
    return text;
}

// The end of paragraph i lies at i + 1.5 s, written as offset time while the
// seconds fit the two characters the offset form reads.
std::string endTime(std::size_t i) {
    if (i + 1 < 100) return std::to_string(i + 1) + ".5s";
    return clockTime(i + 1, 15);
}

}  // namespace

GeneratedDocument timedParagraphs(const ParagraphOptions &options) {
    GeneratedDocument document;
    std::string &text = document.text;
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xml:lang=\"en\"><body><div region=\"r1\" xml:id=\"d1\">\n";
    document.expected.pairs.push_back({1, "xml:lang", "en"});
    document.expected.pairs.push_back({3, "region", "r1"});
    document.expected.pairs.push_back({3, "xml:id", "d1"});
    const std::string textFill(options.textFill, 'x');
    const std::string valueFill(options.valueFill, 'v');
    for (std::size_t i = 0; i < options.count; ++i) {
        const int32_t number = kFirstParagraphNumber + static_cast<int32_t>(i);
        const std::size_t frames = i % 30;
        const std::string style = "s" + std::to_string(i % 7);
        const std::string begin = "begin=\"" + clockTime(i, frames) + "\"";
        const std::string end = "end=\"" + endTime(i) + "\"";
        // Odd paragraphs put their times after the other attributes.
        text += "<p ";
        text += i % 2 == 0 ? begin + " " + end + " style=\"" + style + "\"" : "style=\"" + style + "\" " + end + " " + begin;
        if (options.valueFill != 0) text += " title=\"&lt;" + valueFill + "\"";
        text += ">cue " + std::to_string(i) + " &amp; more";
        if (options.lineBreaks) text += "<br/>line";
        if (options.textFill != 0) text += "\n " + textFill;
        text += "</p>\n";

        const int64_t beginMs = static_cast<int64_t>(i) * 1000 + static_cast<int64_t>(frames) * 1000 / 30;
        const int64_t endMs = static_cast<int64_t>(i) * 1000 + 1500;
        std::string cueText = "cue " + std::to_string(i) + " & more";
        if (options.lineBreaks) cueText += " line";
        if (options.textFill != 0) cueText += " " + textFill;
        document.expected.cues.push_back({beginMs + options.timeOffsetMs + options.timeBaseMs,
                                          static_cast<int32_t>(endMs - beginMs), cueText, number});
        document.expected.pairs.push_back({number, "style", style});
        if (options.valueFill != 0) document.expected.pairs.push_back({number, "title", "<" + valueFill});
    }
    text += "</div></body></tt>\n";
    return document;
}

namespace {

// Whether a tag starting before the cut reaches it or ends right at it.
bool cutsOrEndsTag(const std::string &text, std::size_t cut) {
    static const std::string kTag = "<br/>";
    const std::size_t from = cut >= kTag.size() ? cut - kTag.size() : 0;
    for (std::size_t s = from; s < cut; ++s) {
        if (text.compare(s, kTag.size(), kTag) == 0) return true;
    }
    return false;
}

}  // namespace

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
