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
    : reading_(reading), heldBytes_(heldBytes), run_(run), ends_(ends), numberOfHeld_(reading.heldByNumber),
      numberOfOriginal_(reading.elementByNumber) {}

const TiXmlElement *CauseContext::heldElement(int32_t number) const { return subparse::heldElement(reading_, number); }

const TiXmlElement *CauseContext::originalElement(int32_t number) const {
    return subparse::originalElement(reading_, number);
}

int32_t CauseContext::numberOfHeld(const TiXmlElement &element) const { return numberOfHeld_.of(&element); }

std::string CauseContext::named(const TiXmlElement &element) const {
    const int32_t original = numberOfOriginal_.of(&element);
    const int32_t n = original != 0 ? original : numberOfHeld(element);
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
