// --lint findings. The element order and the text test are TinyXML's, as in
// the library: pre-order from the first top-level element, and an element
// has text only when its first child is text.
#include "lint.h"

#include <tinyxml.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>

#include "cue_formats.h"

namespace subparse {
namespace {

constexpr std::size_t kShownTextBytes = 40;

std::string quoted(const std::string &text) { return "\"" + displayText(text, true) + "\""; }

std::string shortQuoted(const std::string &text) {
    if (text.size() <= kShownTextBytes) return quoted(text);
    return "\"" + displayText(utf8Prefix(text, kShownTextBytes), true) + "...\"";
}

std::string attributeText(const TiXmlAttribute &attribute) {
    return displayText(attribute.Name(), false) + "=" + quoted(attribute.Value());
}

std::string localName(const char *name) {
    const char *colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

// The element alone, with its attributes in order and a stand-in text: its
// timing is judged from its own attributes only, so the library refuses it
// alone exactly as it did inside the document.
std::string probeDocument(const TiXmlElement &element) {
    TiXmlElement alone(element.Value());
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        alone.SetAttribute(a->Name(), a->Value());
    }
    alone.LinkEndChild(new TiXmlText("x"));
    TiXmlPrinter printer;
    alone.Accept(&printer);
    return printer.CStr();
}

class ElementLint {
public:
    ElementLint(const Document &records, const Probe &probe) : probe_(probe) {
        for (const Cue &cue : records.cues) cued_.insert(cue.elementIndex);
    }

    void visit(const TiXmlElement &element, int number, std::vector<std::string> *findings) {
        prefix_ = "element " + std::to_string(number) + " <" + displayText(element.Value(), false) + ">: ";
        findings_ = findings;
        const char *text = element.GetText();
        if (text != nullptr && cued_.count(number) == 0) {
            add("text " + shortQuoted(text) + " gets no cue: " + refusal(probe_(probeDocument(element))));
        }
        for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
            attribute(*a, text != nullptr);
        }
        lostText(element);
    }

private:
    void add(const std::string &finding) { findings_->push_back(prefix_ + finding); }

    void attribute(const TiXmlAttribute &a, bool hasText) {
        const std::string name = a.Name();
        const std::string local = localName(a.Name());
        if (name == "dur") {
            add(attributeText(a) + " is not read: a cue lasts only from its begin to its end");
        } else if (local == "frameRate" && std::strcmp(a.Value(), "30") != 0) {
            add(attributeText(a) + " is not read: frames always count 30 to the second");
        } else if (local == "tickRate") {
            add(attributeText(a) + " is not read: tick times are not understood");
        }
        const bool isBegin = name.find("begin") != std::string::npos;
        const bool isEnd = !isBegin && name.find("end") != std::string::npos;
        if (!isBegin && !isEnd) return;
        if (!hasText) {
            if (name == "begin" || name == "end") {
                add(attributeText(a) +
                    " on an element without text is kept as a pair only: its children do not inherit it");
            }
            return;
        }
        if (name != "begin" && name != "end") {
            add(attributeText(a) + " is read as the cue's " + (isBegin ? "begin" : "end") + ", since its name contains \"" +
                (isBegin ? "begin" : "end") + "\"");
        }
        const std::string problem = timeValueProblem(a.Value());
        if (!problem.empty()) add(attributeText(a) + ": " + problem);
    }

    // Only an element's first child can be its text; text after a child
    // element or a comment reaches no cue.
    void lostText(const TiXmlElement &element) {
        const TiXmlNode *first = element.FirstChild();
        if (first == nullptr) return;
        for (const TiXmlNode *node = first->NextSibling(); node != nullptr; node = node->NextSibling()) {
            if (const TiXmlText *text = node->ToText()) {
                add("text " + shortQuoted(text->Value()) +
                    " is not shown: only text that comes first in an element reaches a cue");
            }
        }
    }

    const Probe &probe_;
    std::set<int> cued_;
    std::string prefix_;
    std::vector<std::string> *findings_ = nullptr;
};

// Pre-order, with top-level siblings after the first element as the library
// walks them. Recursion here is no deeper than TinyXML's own parse was.
void lintSiblings(const TiXmlElement *first, ElementLint &lint, int *number, std::vector<std::string> *findings) {
    for (const TiXmlElement *element = first; element != nullptr; element = element->NextSiblingElement()) {
        lint.visit(*element, ++*number, findings);
        lintSiblings(element->FirstChildElement(), lint, number, findings);
    }
}

}  // namespace

std::string refusal(const std::string &messages) {
    std::string shown = messages;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    if (shown.empty()) return "the library gave no reason";
    return "the library said " + quoted(shown);
}

std::string timeValueProblem(const std::string &value) {
    static const std::regex clockFrames(R"((\d{2,}):(\d{2}):(\d{2}):(\d{2,})(\.\d+)?)");
    static const std::regex clockNoFrames(R"((\d{2,}):(\d{2}):(\d{2})(\.\d+)?)");
    static const std::regex offset(R"((\d+)(\.\d+)?(h|ms|m|s|f|t))");
    std::smatch parts;
    if (std::regex_match(value, parts, clockFrames)) {
        if (parts[1].length() > 2) return "hours of more than two digits are not read";
        if (parts[4].length() > 2) return "frames of more than two digits are not read";
        if (std::stoi(parts[4].str()) >= 30) return "frames run from 00 to 29 at 30 frames a second";
        if (parts[5].matched) return "sub-frames are not read";
        return "";
    }
    if (std::regex_match(value, parts, clockNoFrames)) {
        if (parts[4].matched) return "a clock time with a fraction instead of frames is not read (write hh:mm:ss:ff)";
        return "a clock time without frames is not read (write hh:mm:ss:ff)";
    }
    if (std::regex_match(value, parts, offset)) {
        static const std::pair<const char *, const char *> kUnits[] = {
            {"h", "hours"}, {"m", "minutes"}, {"ms", "milliseconds"}, {"f", "frames"}, {"t", "ticks"}};
        for (const auto &unit : kUnits) {
            if (parts[3] == unit.first) {
                return std::string("an offset in ") + unit.second + " is not read: only seconds are (12.5s)";
            }
        }
        if (parts[1].length() > 2) return "more than two digits of seconds are not read (99.9s at most)";
        if (!parts[2].matched) return "seconds without a decimal are not read (write " + parts[1].str() + ".0s)";
        if (parts[2].length() > 2) return "only one decimal is read: the digits after it are dropped";
        return "";
    }
    return "not a TTML time expression";
}

std::vector<std::string> lintFindings(const std::string &heldText, const Document &records, const Probe &probe) {
    std::vector<std::string> findings;
    TiXmlDocument document;
    document.Parse(heldText.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error()) {
        findings.push_back(std::string("document: the tool's own read failed: ") + document.ErrorDesc());
        return findings;
    }
    ElementLint lint(records, probe);
    int number = 0;
    lintSiblings(document.FirstChildElement(), lint, &number, &findings);
    return findings;
}

}  // namespace subparse
