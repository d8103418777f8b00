#include "lint/cause_context.h"

#include <tinyxml.h>

#include "text/escape.h"

namespace subparse {

const TiXmlElement *parentElement(const TiXmlElement &element) {
    const TiXmlNode *parent = element.Parent();
    return parent != nullptr ? parent->ToElement() : nullptr;
}

CauseContext::CauseContext(const AuthorReading &reading, const std::string &heldBytes, const LibraryRun &run,
                           const OpenEnds &ends)
    : reading_(reading), heldBytes_(heldBytes), run_(run), ends_(ends) {
    for (std::size_t n = 1; n < reading.heldByNumber.size(); ++n) {
        numberOfHeld_[reading.heldByNumber[n]] = static_cast<int32_t>(n);
    }
    for (std::size_t n = 1; n < reading.elementByNumber.size(); ++n) {
        numberOfOriginal_[reading.elementByNumber[n]] = static_cast<int32_t>(n);
    }
}

const TiXmlElement *CauseContext::heldElement(int32_t number) const { return subparse::heldElement(reading_, number); }

const TiXmlElement *CauseContext::originalElement(int32_t number) const {
    return subparse::originalElement(reading_, number);
}

int32_t CauseContext::numberOfHeld(const TiXmlElement &element) const {
    const auto found = numberOfHeld_.find(&element);
    return found == numberOfHeld_.end() ? 0 : found->second;
}

std::string CauseContext::named(const TiXmlElement &element) const {
    const auto number = numberOfOriginal_.find(&element);
    const int32_t n = number != numberOfOriginal_.end() ? number->second : numberOfHeld(element);
    return "<" + displayText(element.Value(), false) + "> element " + std::to_string(n);
}

Finding &CauseContext::addFinding(ElementReadings *readings, FindingKind kind, const std::string &message) {
    Finding finding;
    finding.element = readings->element;
    finding.kind = kind;
    finding.message = message;
    readings->findings.push_back(finding);
    return readings->findings.back();
}

}  // namespace subparse
