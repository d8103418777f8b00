#include "player/xml_read.h"

#include <algorithm>

// The library's guard itself, compiled into this part: one count and one
// bound for the library's parses and the tool's.
#include "ttml/nesting_depth.h"

namespace subparse {
namespace {

constexpr std::size_t kReaderPadding = 4;
// TinyXML's mark for UTF-8, which settles the guard's reading as UTF-8 from
// the first byte (TinyXML skips it as white space).
const char kUtf8Mark[] = "\xEF\xBB\xBF";

// The bytes as the guard and TinyXML read them: NULs behind the text, and
// the UTF-8 mark in front when the parse is told the encoding.
std::string padded(const std::string &bytes, bool markUtf8) {
    std::string text;
    text.reserve(bytes.size() + kReaderPadding + 3);
    if (markUtf8) text.assign(kUtf8Mark);
    text.append(bytes).append(kReaderPadding, '\0');
    return text;
}

template <typename Element>
void appendSubtree(Element *element, std::vector<Element *> *list) {
    // Siblings in a loop, children by recursion: depth follows nesting only.
    for (; element != nullptr; element = element->NextSiblingElement()) {
        list->push_back(element);
        appendSubtree(element->FirstChildElement(), list);
    }
}

}  // namespace

const std::size_t kLibraryNestingBound = qeb::kMaxElementDepth;

bool nestsWithinLibraryBound(const std::string &bytes, TiXmlEncoding encoding) {
    return qeb::nestingWithinBound(padded(bytes, encoding == TIXML_ENCODING_UTF8).c_str());
}

std::size_t deepestNesting(const std::string &bytes, TiXmlEncoding encoding) {
    const std::string text = padded(bytes, encoding == TIXML_ENCODING_UTF8);
    // Each level needs a '<' of its own, so the count lies within this.
    std::size_t low = 0;
    std::size_t high = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '<'));
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (qeb::nestingWithin(text.c_str(), middle)) high = middle;
        else low = middle + 1;
    }
    return low;
}

ParseOutcome parseWithin(const std::string &bytes, TiXmlDocument *document, TiXmlEncoding encoding, std::size_t bound) {
    // One padded copy serves the guard and the parse, which starts after
    // the guard's UTF-8 mark.
    const bool markUtf8 = encoding == TIXML_ENCODING_UTF8;
    const std::string text = padded(bytes, markUtf8);
    if (!qeb::nestingWithin(text.c_str(), bound)) {
        document->Clear();
        document->ClearError();
        document->SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, encoding);
        return ParseOutcome::TooDeep;
    }
    document->Parse(text.c_str() + (markUtf8 ? sizeof kUtf8Mark - 1 : 0), nullptr, encoding);
    return document->Error() ? ParseOutcome::NotXml : ParseOutcome::Read;
}

std::vector<const TiXmlElement *> elementsInLibraryOrder(const TiXmlDocument &document) {
    std::vector<const TiXmlElement *> list;
    appendSubtree(document.FirstChildElement(), &list);
    return list;
}

std::vector<TiXmlElement *> mutableElementsInLibraryOrder(TiXmlDocument &document) {
    std::vector<TiXmlElement *> list;
    appendSubtree(document.FirstChildElement(), &list);
    return list;
}

}  // namespace subparse
