// The author's reading: parse, number as the library numbers the held
// text, time the body's content, and cut each paragraph into cues.
#include "model/author_reading.h"

#include <tinyxml.h>

#include <algorithm>

#include "model/content.h"
#include "model/document.h"
#include "model/names.h"
#include "model/not_modelled.h"
#include "model/not_shown.h"
#include "model/presentation.h"
#include "model/references.h"
#include "model/regions.h"
#include "model/styles.h"
#include "model/text.h"
#include "model/timing.h"
#include "player/xml_read.h"

namespace subparse {
namespace {

const TiXmlElement *rootOf(const TiXmlDocument &document) {
    for (const TiXmlElement *element = document.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (isNamed(*element, "tt")) return element;
    }
    return document.FirstChildElement();
}

const TiXmlElement *childNamed(const TiXmlElement &root, const char *name) {
    for (const TiXmlElement *child = root.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (isNamed(*child, name)) return child;
    }
    return nullptr;
}

// The names of the elements the library held, in its order (none when the
// held text does not parse), from a parse freed on return: only one tree
// of the document is held at a time while the numbering is made.
std::vector<std::string> heldNames(const std::string &heldBytes, std::size_t nestingBound) {
    TiXmlDocument held;
    parseText(heldBytes, &held, TIXML_ENCODING_UNKNOWN, nestingBound);
    return held.Error() ? std::vector<std::string>() : elementNamesInLibraryOrder(held);
}

// Element names with a blank after each: no name holds a blank.
std::string joinedNames(const std::vector<std::string> &names) {
    std::string joined;
    for (const std::string &name : names) joined.append(name).push_back(' ');
    return joined;
}

std::string joinedNames(const std::vector<const TiXmlElement *> &elements) {
    std::string joined;
    for (const TiXmlElement *element : elements) joined.append(element->Value()).push_back(' ');
    return joined;
}

// The parses callers look at elements in, made again once the model's is
// freed. The same bytes parse to the same elements, in the same order.
// Gives the original's elements in the library's order.
std::vector<const TiXmlElement *> keepParses(const std::string &originalBytes, const std::string *heldBytes,
                                             KeptParses kept, AuthorReading *reading) {
    const std::vector<int32_t> &numbers = reading->originalNumbers;
    reading->document = std::make_shared<TiXmlDocument>();
    parseText(originalBytes, reading->document.get(), TIXML_ENCODING_UNKNOWN, reading->nestingBound);
    std::vector<const TiXmlElement *> original = elementsInLibraryOrder(*reading->document);
    const int32_t highest = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
    reading->elementByNumber.assign(static_cast<std::size_t>(highest) + 1, nullptr);
    for (std::size_t i = 0; i < original.size() && i < numbers.size(); ++i) {
        if (numbers[i] > 0) reading->elementByNumber[numbers[i]] = original[i];
    }
    if (kept != KeptParses::OriginalAndHeld) return original;
    // Bytes the library did not change read as the original did: one tree
    // serves for both (TinyXML reads many attributes of an element slowly).
    if (heldBytes == nullptr) {
        reading->heldDocument = reading->document;
    } else {
        reading->heldDocument = std::make_shared<TiXmlDocument>();
        parseText(*heldBytes, reading->heldDocument.get(), TIXML_ENCODING_UNKNOWN, reading->nestingBound);
    }
    reading->heldByNumber.assign(1, nullptr);
    if (reading->heldDocument->Error()) return original;
    const std::vector<const TiXmlElement *> held = elementsInLibraryOrder(*reading->heldDocument);
    reading->heldByNumber.insert(reading->heldByNumber.end(), held.begin(), held.end());
    return original;
}

// The reading's numbers of the elements named `names` (the original's, in
// the library's order), matched to the held text's.
void numberElements(const std::vector<std::string> &names, const std::vector<std::string> *heldNames,
                    std::size_t nestingBound, AuthorReading *reading) {
    reading->parsed = true;
    reading->nestingBound = nestingBound;
    reading->originalNumbers = heldNumbers(names, heldNames != nullptr ? *heldNames : names);
}

void recordIntervals(const ContentTree &tree, std::vector<ElementInterval> *intervals) {
    for (const ContentNode &node : tree.nodes) {
        if (node.number == 0 || !isTimed(node.kind)) continue;
        ElementInterval interval;
        interval.element = node.number;
        interval.begins = node.begin != kIndefinite;
        if (interval.begins) {
            interval.beginMs = *toMilliseconds(node.begin);
            interval.endMs = toMilliseconds(node.end);
        }
        intervals->push_back(interval);
    }
}

// The text is the characters the author wrote, references included,
// whatever the library makes of them.
bool parseModel(const std::string &original, std::size_t nestingBound, TiXmlDocument *model) {
    std::string decoded;
    const std::string &characters = decodeReferences(original, &decoded) ? decoded : original;
    return parseKeepingWhiteSpace(characters, model, nestingBound);
}

void readContent(const TiXmlDocument &model, const std::vector<int32_t> &numbers, AuthorReading *reading) {
    const std::vector<const TiXmlElement *> elements = elementsInLibraryOrder(model);
    if (elements.size() != numbers.size()) return;
    const ElementNumbers elementNumbers(elements, numbers);
    const TiXmlElement *root = rootOf(model);
    const TiXmlElement *body = root != nullptr ? childNamed(*root, "body") : nullptr;
    if (body == nullptr) return;

    const TimingParameters parameters = readTimingParameters(*root);
    TimeBaseNotes notes(parameters, numberOf(elementNumbers, root));
    ContentTree tree = buildContentTree(*body, elementNumbers);
    resolveIntervals(&tree, parameters, [&](const ContentNode &node, const char *attribute, const TimeValue &value) {
        notes.seen(node, attribute, value);
    });
    notes.report(&reading->notModelled);
    recordIntervals(tree, &reading->intervals);

    const TiXmlElement *head = childNamed(*root, "head");
    const StyleSheet styles(head);
    const RegionLayout layout(head, parameters, styles, tree);
    const StyledPresentation presentation(tree, styles, layout);
    noteUnmodelledFeatures(tree, head, elementNumbers, &reading->notModelled);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        if (tree.nodes[i].kind == ContentKind::p) {
            appendParagraphCues(tree, static_cast<int>(i), presentation, &reading->cues);
        }
    }
    explainNotShown(tree, presentation, layout, elementNumbers, reading->cues, &reading->notShown);
    std::stable_sort(reading->cues.begin(), reading->cues.end(), [](const IntendedCue &a, const IntendedCue &b) {
        return a.beginMs != b.beginMs ? a.beginMs < b.beginMs : a.element < b.element;
    });
}

const TiXmlElement *numbered(const std::vector<const TiXmlElement *> &byNumber, int32_t number) {
    return number > 0 && static_cast<std::size_t>(number) < byNumber.size() ? byNumber[number] : nullptr;
}

}  // namespace

std::optional<int64_t> intendedTimeMs(const std::string &value, const TiXmlElement *root) {
    const TimingParameters parameters = root != nullptr ? readTimingParameters(*root) : TimingParameters();
    const std::optional<TimeValue> time = parseTimeExpression(value, parameters);
    if (!time) return std::nullopt;
    return toMilliseconds(time->seconds);
}

namespace {

// Most documents: the model's parse names the elements for the numbering,
// and the original's is made once, last. False, with the reading to be
// made again the other way, where the model's parse is not read or the
// original's is not, or names other elements.
bool readNamedByModel(const std::string &original, const std::string *distinctHeld, std::size_t nestingBound,
                      KeptParses kept, AuthorReading *reading) {
    std::vector<std::string> held;
    if (distinctHeld != nullptr) held = heldNames(*distinctHeld, nestingBound);
    std::string modelNames;  // joined: a name per element costs more than the name
    {
        TiXmlDocument model;
        if (!parseModel(original, nestingBound, &model)) return false;
        std::vector<std::string> names = elementNamesInLibraryOrder(model);
        numberElements(names, distinctHeld != nullptr ? &held : nullptr, nestingBound, reading);
        modelNames = joinedNames(names);
        names = std::vector<std::string>();
        held = std::vector<std::string>();
        readContent(model, reading->originalNumbers, reading);
    }
    const std::vector<const TiXmlElement *> originalElements = keepParses(original, distinctHeld, kept, reading);
    return !reading->document->Error() && joinedNames(originalElements) == modelNames;
}

}  // namespace

AuthorReading readAsAuthorMeant(const std::string &original, const std::string &heldBytes, std::size_t nestingBound,
                                KeptParses kept) {
    const std::string *distinctHeld = heldBytes == original ? nullptr : &heldBytes;
    {
        AuthorReading reading;
        if (readNamedByModel(original, distinctHeld, nestingBound, kept, &reading)) return reading;
    }
    // The original's own parse names the elements, and says why it is not
    // read when it is not.
    AuthorReading reading;
    std::vector<std::string> originalNames;
    {
        auto document = std::make_shared<TiXmlDocument>();
        // The recursive parse and the walks here take stack for every level.
        // The held bytes nest no deeper: the library only turns "<br/>" into
        // white space, and their parse is bounded alike.
        switch (parseWithin(original, document.get(), TIXML_ENCODING_UNKNOWN, nestingBound)) {
        case ParseOutcome::TooDeep:
            reading.error = "elements nested more than " + std::to_string(nestingBound) + " deep are not read";
            reading.document = document;
            return reading;
        case ParseOutcome::NotXml:
            reading.error = document->ErrorDesc();
            reading.document = document;
            return reading;
        case ParseOutcome::Read:
            break;
        }
        originalNames = elementNamesInLibraryOrder(*document);
    }
    {
        const std::vector<std::string> held = distinctHeld != nullptr ? heldNames(*distinctHeld, nestingBound)
                                                                      : std::vector<std::string>();
        numberElements(originalNames, distinctHeld != nullptr ? &held : nullptr, nestingBound, &reading);
    }
    originalNames = std::vector<std::string>();
    {
        TiXmlDocument model;
        if (parseModel(original, nestingBound, &model)) readContent(model, reading.originalNumbers, &reading);
    }
    keepParses(original, distinctHeld, kept, &reading);
    return reading;
}

const TiXmlElement *originalElement(const AuthorReading &reading, int32_t number) {
    return numbered(reading.elementByNumber, number);
}

const TiXmlElement *heldElement(const AuthorReading &reading, int32_t number) {
    return numbered(reading.heldByNumber, number);
}

void releaseParses(AuthorReading *reading) {
    reading->elementByNumber = std::vector<const TiXmlElement *>();
    reading->heldByNumber = std::vector<const TiXmlElement *>();
    reading->document.reset();
    reading->heldDocument.reset();
}

void parseOriginalAgain(const std::string &original, AuthorReading *reading) {
    if (reading->parsed) keepParses(original, nullptr, KeptParses::OriginalOnly, reading);
}

}  // namespace subparse
