// Which attributes of the original a cue's p carries into the rewrite, and
// which are lost: those of the spans that flattening removes, and
// the p's own that the library would take for times. The divs above a p
// are written again around its cues, so theirs are kept.
#include <tinyxml.h>

#include <map>
#include <set>

#include "ttml_rewrite.h"
#include "ttml_rewrite_parts.h"

namespace subparse {
namespace {

bool named(const TiXmlElement &element, const char *local) { return localName(element.ValueStr()) == local; }

// Every attribute of the element other than its timing, as lost from p.
void addLostAttributes(const TiXmlElement &holder, int32_t holderNumber, int32_t paragraph,
                       std::vector<LostAttribute> *lost) {
    for (const TiXmlAttribute *attribute = holder.FirstAttribute(); attribute; attribute = attribute->Next()) {
        const std::string name = attribute->Name();
        if (timingAttribute(name)) continue;
        lost->push_back({paragraph, holderNumber, holder.ValueStr(), name, attribute->ValueStr()});
    }
}

using Numbers = std::map<const TiXmlElement *, int32_t>;

Numbers numbersOf(const AuthorReading &reading) {
    Numbers numbers;
    for (std::size_t n = 1; n < reading.elementByNumber.size(); ++n)
        numbers[reading.elementByNumber[n]] = static_cast<int32_t>(n);
    return numbers;
}

int32_t numberOf(const Numbers &numbers, const TiXmlElement *element) {
    const auto found = numbers.find(element);
    return found == numbers.end() ? 0 : found->second;
}

void addLostFromSpans(const Numbers &numbers, const TiXmlElement &parent, int32_t paragraph,
                      std::vector<LostAttribute> *lost) {
    for (const TiXmlElement *child = parent.FirstChildElement(); child; child = child->NextSiblingElement()) {
        // A set's effect is already in the cue's intervals; a br is a line break.
        if (named(*child, "set") || named(*child, "br")) continue;
        addLostAttributes(*child, numberOf(numbers, child), paragraph, lost);
        addLostFromSpans(numbers, *child, paragraph, lost);
    }
}

}  // namespace

std::string localName(const std::string &name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool libraryReadsAsTime(const std::string &name) {
    return name.find("begin") != std::string::npos || name.find("end") != std::string::npos;
}

bool timingAttribute(const std::string &name) {
    return name == "begin" || name == "end" || name == "dur" || name == "timeContainer";
}

std::vector<const TiXmlElement *> divsAbove(const TiXmlElement &paragraph) {
    std::vector<const TiXmlElement *> divs;
    for (const TiXmlNode *up = paragraph.Parent(); up && up->ToElement() && named(*up->ToElement(), "div");
         up = up->Parent())
        divs.insert(divs.begin(), up->ToElement());
    return divs;
}

std::vector<LostAttribute> attributesLostByFlattening(const AuthorReading &reading) {
    std::set<int32_t> paragraphs;
    for (const IntendedCue &cue : reading.cues) paragraphs.insert(cue.element);
    const Numbers numbers = numbersOf(reading);
    std::vector<LostAttribute> lost;
    for (const int32_t number : paragraphs) {
        if (number <= 0 || static_cast<std::size_t>(number) >= reading.elementByNumber.size()) continue;
        const TiXmlElement *paragraph = reading.elementByNumber[number];
        if (!paragraph) continue;
        for (const TiXmlAttribute *attribute = paragraph->FirstAttribute(); attribute; attribute = attribute->Next()) {
            const std::string name = attribute->Name();
            if (!timingAttribute(name) && libraryReadsAsTime(name))
                lost.push_back({number, number, paragraph->ValueStr(), name, attribute->ValueStr()});
        }
        addLostFromSpans(numbers, *paragraph, number, &lost);
    }
    return lost;
}

}  // namespace subparse
