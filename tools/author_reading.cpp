// The author's reading: parse, number as the library numbers the held
// text, time the body's content, and cut each paragraph into cues.
#include "author_reading.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "model_content.h"
#include "model_document.h"
#include "model_names.h"
#include "model_text.h"
#include "model_timing.h"

namespace subparse {
namespace {

// Prefers the first top-level element named tt, wherever it stands among its siblings. Without
// one, the first top-level element of whatever name serves as the root, and a document with no
// element gives null.
const TiXmlElement *rootOf(const TiXmlDocument &document) {
    for (const TiXmlElement *element = document.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (isNamed(*element, "tt")) return element;
    }
    return document.FirstChildElement();
}

// Looks at the root's direct children only, so a body nested deeper is not found and the caller
// gets null.
const TiXmlElement *bodyOf(const TiXmlElement &root) {
    for (const TiXmlElement *child = root.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (isNamed(*child, "body")) return child;
    }
    return nullptr;
}

// Fills numbers in step with the original's elements in library order, entry i belonging to
// element i; readContent relies on that pairing. It reads reading->document, which must be parsed
// by then.
void numberElements(const std::string &held, AuthorReading *reading, std::vector<int32_t> *numbers) {
    TiXmlDocument heldDocument;
    heldDocument.Parse(held.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    std::vector<const TiXmlElement *> heldElements;
    // A held text that fails to parse leaves this list empty, and the matching runs against no
    // elements at all.
    if (!heldDocument.Error()) heldElements = elementsInLibraryOrder(heldDocument);
    const std::vector<const TiXmlElement *> original = elementsInLibraryOrder(*reading->document);
    *numbers = heldNumbers(original, heldElements);
    const int32_t highest = numbers->empty() ? 0 : *std::max_element(numbers->begin(), numbers->end());
    // Slot 0 stays null because only numbers above 0 are entered below. Numbers {1, 0, 2} give a
    // highest of 2 and three slots: null, the first element, the third.
    reading->elementByNumber.assign(static_cast<std::size_t>(highest) + 1, nullptr);
    for (std::size_t i = 0; i < original.size(); ++i) {
        if ((*numbers)[i] > 0) reading->elementByNumber[(*numbers)[i]] = original[i];
    }
}

// What the time base changes that the model reads as media time.
class TimeBaseNotes {
public:
    // Keeps a reference to the parameters, so they must outlive this object.
    TimeBaseNotes(const TimingParameters &parameters, int32_t rootNumber)
        : parameters_(parameters), rootNumber_(rootNumber) {}

    // Remembers only the first element concerned; 0 means none yet, so an element numbered 0
    // leaves the place open for a later one.
    void seen(const ContentNode &node, const char *attribute, const TimeValue &value) {
        if (parameters_.timeBase == TimeBase::clock && firstClock_ == 0) firstClock_ = node.number;
        // Half a millisecond is the threshold: readings 0.0004 s apart count as equal, 0.001 s
        // apart as different.
        if (parameters_.timeBase == TimeBase::smpte && firstSmpte_ == 0 &&
            std::fabs(value.smpteSeconds - value.seconds) >= 0.0005) {
            firstSmpte_ = node.number;
            smpteAttribute_ = attribute;
        }
    }

    void report(std::vector<NotModelled> *notes) const {
        if (firstClock_ != 0) {
            notes->push_back({rootNumber_, "ttp:timeBase", "clock",
                              "wall-clock times have no place on the media time line; read as media times (first "
                              "on element " + std::to_string(firstClock_) + ")"});
        }
        if (firstSmpte_ == 0) return;
        // A drop mode in force is named as the cause in place of the time base.
        const bool dropping = parameters_.dropMode != DropMode::nonDrop;
        notes->push_back({rootNumber_, dropping ? "ttp:dropMode" : "ttp:timeBase",
                          dropping ? (parameters_.dropMode == DropMode::dropNTSC ? "dropNTSC" : "dropPAL") : "smpte",
                          "smpte time codes (markers) read as media times; counted as time codes they differ (first "
                          "the " + smpteAttribute_ + " of element " + std::to_string(firstSmpte_) + ")"});
    }

private:
    const TimingParameters &parameters_;
    int32_t rootNumber_;
    int32_t firstClock_ = 0;
    int32_t firstSmpte_ = 0;
    std::string smpteAttribute_;
};

void readContent(const std::string &original, const std::vector<int32_t> &numbers, AuthorReading *reading) {
    TiXmlDocument model;
    if (!parseKeepingWhiteSpace(original, &model)) return;
    const std::vector<const TiXmlElement *> elements = elementsInLibraryOrder(model);
    // Numbers are handed over by position between two parses of the same text, so differing
    // element counts would attach them to the wrong elements; no cues are read then.
    if (elements.size() != numbers.size()) return;
    ElementNumbers numberOf;
    for (std::size_t i = 0; i < elements.size(); ++i) numberOf[elements[i]] = numbers[i];
    const TiXmlElement *root = rootOf(model);
    const TiXmlElement *body = root != nullptr ? bodyOf(*root) : nullptr;
    if (body == nullptr) return;

    const TimingParameters parameters = readTimingParameters(*root);
    TimeBaseNotes notes(parameters, numberOf[root]);
    ContentTree tree = buildContentTree(*body, numberOf);
    // The callback collects what the report needs, so the report has to follow this call; before
    // it, no first element is known.
    resolveIntervals(&tree, parameters, [&](const ContentNode &node, const char *attribute, const TimeValue &value) {
        notes.seen(node, attribute, value);
    });
    notes.report(&reading->notModelled);

    const TimingOnly presentation;
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        if (tree.nodes[i].kind == ContentKind::p) {
            appendParagraphCues(tree, static_cast<int>(i), presentation, &reading->cues);
        }
    }
    // Orders by start, then element number: (2000, 3), (1000, 5), (1000, 4) become elements 4, 5,
    // 3. Cues equal in both keep the order they were appended in.
    std::stable_sort(reading->cues.begin(), reading->cues.end(), [](const IntendedCue &a, const IntendedCue &b) {
        return a.beginMs != b.beginMs ? a.beginMs < b.beginMs : a.element < b.element;
    });
}

}  // namespace

AuthorReading readAsAuthorMeant(const std::string &original, const std::string &held) {
    AuthorReading reading;
    reading.document = std::make_shared<TiXmlDocument>();
    reading.document->Parse(original.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (reading.document->Error()) {
        reading.error = reading.document->ErrorDesc();
        return reading;
    }
    // Set once the original parses, whatever follows: a document without a body still counts as
    // parsed, with no cues.
    reading.parsed = true;
    std::vector<int32_t> numbers;
    numberElements(held, &reading, &numbers);
    readContent(original, numbers, &reading);
    return reading;
}

}  // namespace subparse
