// The blank-text marking scans markup just far enough to know where text
// lies: each node is passed over as far as TinyXML reads it (a comment,
// CDATA, a declaration or an unknown node whole, tags to their closing '>'
// outside quotes), so a mark goes only where TinyXML reads text.
#include "model/document.h"
#include "player/markup_scan.h"
#include "player/xml_read.h"

#include <tinyxml.h>

#include <cstring>

namespace subparse {
namespace {

// U+E000 in UTF-8; in a legacy encoding TinyXML passes the three bytes on.
const char kBlankMark[] = "\xEE\x80\x80";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct CondensingOff {
    CondensingOff() : before(TiXmlBase::IsWhiteSpaceCondensed()) { TiXmlBase::SetCondenseWhiteSpace(false); }
    ~CondensingOff() { TiXmlBase::SetCondenseWhiteSpace(before); }
    CondensingOff(const CondensingOff &) = delete;
    CondensingOff &operator=(const CondensingOff &) = delete;
    bool before;
};

}  // namespace

std::string markBlankText(const std::string &bytes) {
    std::string marked;
    marked.reserve(bytes.size() + bytes.size() / 8);
    int depth = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] == '<') {
            const MarkupNode node = markupNodeAt(bytes.c_str() + at);
            const std::size_t end = static_cast<std::size_t>(node.end - bytes.c_str());
            marked.append(bytes, at, end - at);
            if (node.kind == MarkupKind::StartTag) ++depth;
            if (node.kind == MarkupKind::EndTag && depth > 0) --depth;
            // A NUL ends TinyXML's text: the rest is copied as it is.
            at = end < bytes.size() && bytes[end] == '\0' ? bytes.size() : end;
            if (at == bytes.size()) marked.append(bytes, end, at - end);
            continue;
        }
        std::size_t textEnd = bytes.find('<', at);
        if (textEnd == std::string::npos) textEnd = bytes.size();
        bool blank = true;
        for (std::size_t i = at; i < textEnd && blank; ++i) blank = isBlank(bytes[i]);
        if (blank && depth > 0 && textEnd < bytes.size()) marked += kBlankMark;
        marked.append(bytes, at, textEnd - at);
        at = textEnd;
    }
    return marked;
}

std::string withoutBlankMarks(const std::string &text) {
    std::string plain;
    plain.reserve(text.size());
    const std::size_t markLength = std::strlen(kBlankMark);
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, markLength, kBlankMark) == 0) {
            at += markLength;
        } else {
            plain += text[at++];
        }
    }
    return plain;
}

bool parseKeepingWhiteSpace(const std::string &bytes, TiXmlDocument *document, std::size_t bound) {
    CondensingOff condensingOff;
    if (parseText(markBlankText(bytes), document, TIXML_ENCODING_UNKNOWN, bound)) return true;
    document->Clear();
    document->ClearError();
    return parseText(bytes, document, TIXML_ENCODING_UNKNOWN, bound);
}

std::vector<int32_t> heldNumbers(const std::vector<std::string> &original, const std::vector<std::string> &held) {
    std::vector<int32_t> numbers(original.size(), 0);
    std::size_t next = 0;
    bool matched = true;
    for (std::size_t i = 0; i < original.size() && matched; ++i) {
        if (next < held.size() && original[i] == held[next]) {
            numbers[i] = static_cast<int32_t>(++next);
        } else if (original[i] != "br") {
            matched = false;
        }
    }
    if (matched && next == held.size()) return numbers;
    for (std::size_t i = 0; i < original.size(); ++i) numbers[i] = static_cast<int32_t>(i + 1);
    return numbers;
}

std::vector<std::string> elementNamesInLibraryOrder(const TiXmlDocument &document) {
    std::vector<std::string> names;
    for (const TiXmlElement *element : elementsInLibraryOrder(document)) names.emplace_back(element->Value());
    return names;
}

}  // namespace subparse
