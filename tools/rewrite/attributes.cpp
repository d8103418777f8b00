// Which attributes of the original a cue's p carries into the rewrite, and
// which are lost: those of the spans that flattening removes and the p
// cannot take (span_styling.cpp), and the p's own that the library would
// take for times. The divs above a p are written again around its cues,
// so theirs are kept.
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>

#include "model/content.h"
#include "rewrite/rewrite.h"
#include "rewrite/written_document.h"

namespace subparse {
namespace {

bool named(const TiXmlElement &element, const char *local) { return localName(element.ValueStr()) == local; }

}  // namespace

// Without recursion: spans may nest as deep as TinyXML reads them.
std::vector<const TiXmlElement *> spansOf(const TiXmlElement &paragraph) {
    std::vector<const TiXmlElement *> spans;
    std::vector<const TiXmlElement *> next = {paragraph.FirstChildElement()};
    while (!next.empty()) {
        const TiXmlElement *element = next.back();
        next.pop_back();
        if (!element) continue;
        next.push_back(element->NextSiblingElement());
        if (named(*element, "set") || named(*element, "br")) continue;
        spans.push_back(element);
        next.push_back(element->FirstChildElement());
    }
    return spans;
}

namespace {

// cueRegions: the regions of the p's cues, each written on its cue's p.
void addLostFromSpans(const ElementNumbers &numbers, const TiXmlElement &paragraph, int32_t number,
                      const std::set<std::string> &cueRegions, std::vector<LostAttribute> *lost) {
    for (const ParagraphStyling::Loss &loss : paragraphStyling(paragraph, cueRegions).lost)
        lost->push_back(
            {number, numberOf(numbers, loss.holder), loss.holder->ValueStr(), loss.name, loss.value, loss.reason});
}

}  // namespace

bool timingAttribute(const std::string &name) {
    return name == "begin" || name == "end" || name == "dur" || name == "timeContainer";
}

bool hidesContent(const std::string &name, const std::string &value) {
    const std::string property = localName(name);
    if (property == name) return false;  // styles are in a namespace
    if (property == "display") return value == "none";
    if (property == "visibility") return value == "hidden";
    if (property != "opacity") return false;
    double opacity = std::strtod(value.c_str(), nullptr);
    if (!value.empty() && value.back() == '%') opacity /= 100;
    return opacity <= 0;
}

// The ids of the regions the head's layout declares, in their order.
std::vector<std::string> declaredRegions(const TiXmlElement &paragraph) {
    std::vector<std::string> ids;
    const TiXmlDocument *document = paragraph.GetDocument();
    const TiXmlElement *root = document ? document->RootElement() : nullptr;
    for (const TiXmlElement *head = root ? root->FirstChildElement() : nullptr; head;
         head = head->NextSiblingElement()) {
        if (!named(*head, "head")) continue;
        for (const TiXmlElement *layout = head->FirstChildElement(); layout; layout = layout->NextSiblingElement()) {
            if (!named(*layout, "layout")) continue;
            for (const TiXmlElement *region = layout->FirstChildElement(); region;
                 region = region->NextSiblingElement())
                if (named(*region, "region") && region->Attribute("xml:id")) ids.push_back(region->Attribute("xml:id"));
        }
    }
    return ids;
}

std::optional<std::string> regionOfSpans(const TiXmlElement &paragraph) {
    for (const TiXmlNode *at = &paragraph; at && at->ToElement(); at = at->Parent())
        if (at->ToElement()->Attribute("region")) return std::nullopt;
    std::set<std::string> named;
    for (const TiXmlElement *span : spansOf(paragraph))
        if (const char *region = span->Attribute("region")) named.insert(region);
    // The p itself is then in all of them, and shows in the first declared.
    for (const std::string &id : declaredRegions(paragraph))
        if (named.count(id)) return id;
    return std::nullopt;
}

std::vector<const TiXmlElement *> divsAbove(const TiXmlElement &paragraph) {
    std::vector<const TiXmlElement *> divs;
    for (const TiXmlNode *up = paragraph.Parent(); up && up->ToElement() && named(*up->ToElement(), "div");
         up = up->Parent())
        divs.push_back(up->ToElement());
    std::reverse(divs.begin(), divs.end());
    return divs;
}

std::vector<LostAttribute> attributesLostByFlattening(const AuthorReading &reading) {
    // Each p's cues, with their regions, in element order: a table per p
    // would cost more than the cues.
    std::vector<std::pair<int32_t, const std::string *>> cueRegions;
    cueRegions.reserve(reading.cues.size());
    for (const IntendedCue &cue : reading.cues) cueRegions.emplace_back(cue.element, &cue.region);
    std::sort(cueRegions.begin(), cueRegions.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : *a.second < *b.second;
    });
    const ElementNumbers numbers(reading.elementByNumber);
    std::vector<LostAttribute> lost;
    for (std::size_t next = 0; next < cueRegions.size();) {
        const int32_t number = cueRegions[next].first;
        std::set<std::string> regions;
        for (; next < cueRegions.size() && cueRegions[next].first == number; ++next) {
            if (!cueRegions[next].second->empty()) regions.insert(*cueRegions[next].second);
        }
        const TiXmlElement *paragraph = originalElement(reading, number);
        if (!paragraph) continue;
        for (const TiXmlAttribute *attribute = paragraph->FirstAttribute(); attribute; attribute = attribute->Next()) {
            const std::string name = attribute->Name();
            if (!timingAttribute(name) && libraryReadsAsTime(name))
                lost.push_back({number, number, paragraph->ValueStr(), name, attribute->ValueStr(),
                                "the library would read it as a time"});
        }
        addLostFromSpans(numbers, *paragraph, number, regions, &lost);
    }
    return lost;
}

}  // namespace subparse
