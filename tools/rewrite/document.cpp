// Writes the rewritten document: the tt element with the frame rate the
// library assumes, the head without times or animations,
// and in the body one p per cue, in the divs of its original p, each with
// its times, its p's own attributes and a single text node (line breaks as
// <br/>, which the library's input buffer turns into white space inside
// that node).
#include <tinyxml.h>

#include <algorithm>
#include <map>
#include <set>

#include "player/frame_clock.h"
#include "player/shown_text.h"
#include "rewrite/rewrite.h"
#include "rewrite/written_document.h"
#include "text/quote.h"

namespace subparse {
namespace {

// Attributes without timing, without a name the library reads as a time and
// without styling that hides content.
std::string untimedAttributes(const TiXmlElement &element) {
    StartTagAttributes tag;
    for (const TiXmlAttribute *attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        const std::string name = attribute->Name();
        if (!timingAttribute(name) && !libraryReadsAsTime(name) && !hidesContent(name, attribute->ValueStr()))
            tag.add(name, attribute->ValueStr());
    }
    return tag.text();
}

// A p's own attributes and what its spans carry onto it, and the region
// its spans name when neither it nor its ancestors name one: the text is
// flowed into that region. Spans that name several make a cue per region,
// each written with its own.
std::string paragraphAttributes(const TiXmlElement &paragraph, const IntendedCue &cue) {
    const ParagraphStyling styling = paragraphStyling(paragraph);
    StartTagAttributes tag;
    for (const auto &attribute : styling.attributes) tag.add(attribute.first, attribute.second);
    if (styling.spansRegion) tag.add("region", cue.region.empty() ? *styling.spansRegion : cue.region);
    return tag.text();
}

// A comment as XML allows it: no two hyphens in a row, none at its end.
std::string commentText(const std::string &value) {
    std::string text = asUtf8(value);
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) text.insert(at + 1, " ");
    if (!text.empty() && text.back() == '-') text += ' ';
    return "<!--" + text + "-->";
}

// Nesting past this many levels is written without further indentation, so
// a deeply nested document does not grow by the square of its depth.
constexpr std::size_t kIndentedLevels = 32;

std::string indentation(std::size_t level) { return std::string(2 * std::min(level, kIndentedLevels), ' '); }

class Writer {
public:
    Writer(const AuthorReading &reading, const std::vector<LostAttribute> &lostByFlattening) : reading_(reading) {
        for (const LostAttribute &lost : lostByFlattening) lost_[lost.paragraph].push_back(lost);
    }

    WrittenDocument document(const std::vector<CueToWrite> &cues) {
        const TiXmlElement *root = reading_.document ? reading_.document->RootElement() : nullptr;
        out_.bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt" + (root ? rootAttributes(*root) : "") + ">\n";
        ++elements_;
        const TiXmlElement *head = root ? childNamed(*root, "head") : nullptr;
        if (head) headElement(*head);
        const TiXmlElement *body = root ? childNamed(*root, "body") : nullptr;
        out_.bytes += "  <body" + (body ? untimedAttributes(*body) : "") + ">\n";
        ++elements_;
        if (cues.empty()) {
            out_.bytes += "    <div/>\n";
            ++elements_;
        }
        for (const CueToWrite &cue : cues) paragraph(cue);
        divsOpenTo({});
        out_.bytes += "  </body>\n</tt>\n";
        return out_;
    }

private:
    static const TiXmlElement *childNamed(const TiXmlElement &parent, const char *local) {
        for (const TiXmlElement *child = parent.FirstChildElement(); child; child = child->NextSiblingElement())
            if (localName(child->ValueStr()) == local) return child;
        return nullptr;
    }

    // The head's text stays (a title, a copyright): written without times,
    // as every head element is, the library takes no cue from it, as lint's
    // fix for timed head text also has it. A region's times and set
    // animations are already in the cues' intervals.
    static std::vector<const TiXmlNode *> keptChildren(const TiXmlElement &element) {
        std::vector<const TiXmlNode *> kept;
        for (const TiXmlNode *child = element.FirstChild(); child; child = child->NextSibling()) {
            const bool animation = child->ToElement() && localName(child->ValueStr()) == "set";
            if (!animation && (child->ToElement() || child->ToText() || child->ToComment())) kept.push_back(child);
        }
        return kept;
    }

    static std::string writtenText(const TiXmlText &text) {
        return text.CDATA() ? "<![CDATA[" + asUtf8(text.ValueStr()) + "]]>" : escapedXml(text.ValueStr());
    }

    struct OpenElement {
        std::string name;
        std::vector<const TiXmlNode *> kept;
        std::size_t next = 0;
    };

    // Writes the element's start tag (or all of it when nothing of it is
    // kept); `open` holds the elements around it.
    void startHeadElement(const TiXmlElement &element, std::vector<OpenElement> *open) {
        ++elements_;
        OpenElement started{asUtf8(element.ValueStr()), keptChildren(element)};
        out_.bytes += indentation(open->size() + 1) + "<" + started.name + untimedAttributes(element);
        if (started.kept.empty()) {
            out_.bytes += "/>\n";
            return;
        }
        // A text alone stays on the element's line, its white space as written.
        if (started.kept.size() == 1 && started.kept[0]->ToText()) {
            out_.bytes += ">" + writtenText(*started.kept[0]->ToText()) + "</" + started.name + ">\n";
            return;
        }
        out_.bytes += ">\n";
        open->push_back(std::move(started));
    }

    // Without recursion: a head may nest as deep as TinyXML reads it.
    void headElement(const TiXmlElement &head) {
        std::vector<OpenElement> open;
        startHeadElement(head, &open);
        while (!open.empty()) {
            const std::string indent = indentation(open.size());
            OpenElement &innermost = open.back();
            if (innermost.next == innermost.kept.size()) {
                out_.bytes += indent + "</" + innermost.name + ">\n";
                open.pop_back();
                continue;
            }
            const TiXmlNode *child = innermost.kept[innermost.next++];
            if (const TiXmlElement *element = child->ToElement()) startHeadElement(*element, &open);
            else if (const TiXmlText *text = child->ToText())
                out_.bytes += indentation(open.size() + 1) + writtenText(*text) + "\n";
            else out_.bytes += indentation(open.size() + 1) + commentText(child->ValueStr()) + "\n";
        }
    }

    const TiXmlElement *originalParagraph(int32_t number) const { return originalElement(reading_, number); }

    // The comments written just before the original p, and a comment naming
    // what flattening lost, go before that p's first cue.
    void commentsBefore(const TiXmlElement &original, int32_t number, const std::string &indent) {
        std::vector<std::string> comments;
        for (const TiXmlNode *before = original.PreviousSibling(); before && before->ToComment();
             before = before->PreviousSibling())
            comments.insert(comments.begin(), before->ValueStr());
        const auto lost = lost_.find(number);
        if (lost != lost_.end()) comments.push_back(lostComment(lost->second));
        for (const std::string &comment : comments) out_.bytes += indent + commentText(comment) + "\n";
    }

    static std::string lostComment(const std::vector<LostAttribute> &lost) {
        std::string text = " not carried:";
        for (const LostAttribute &attribute : lost) {
            text += " " + localName(attribute.holderName) + " " + attribute.name;
            if (&attribute != &lost.back()) text += ",";
        }
        return text + " ";
    }

    // Each line break as <br/>, every other run of blanks as one space and
    // none beside a break or at either end: the nearest text to the
    // author's that the player shows as written.
    static std::string paragraphText(const std::string &intended) {
        std::string text;
        std::size_t start = 0;
        for (std::size_t at = 0; at <= intended.size(); ++at) {
            if (at < intended.size() && intended[at] != '\n') continue;
            text += escapedXml(textAsPlayerShows(intended.substr(start, at - start)));
            if (at < intended.size()) text += "<br/>";
            start = at + 1;
        }
        return text;
    }

    // Closes and opens divs so the ones open are those of `divs`; cues of
    // one div that follow each other share it. A p in no div gets one, as
    // TTML wants every p in a div (nullptr stands for it).
    void divsOpenTo(const std::vector<const TiXmlElement *> &divs) {
        std::size_t shared = 0;
        while (shared < divs.size() && shared < open_.size() && divs[shared] == open_[shared]) ++shared;
        while (open_.size() > shared) {
            open_.pop_back();
            out_.bytes += indentation(2 + open_.size()) + "</div>\n";
        }
        for (; shared < divs.size(); ++shared) {
            out_.bytes += indentation(2 + open_.size()) + "<div" +
                          (divs[shared] ? untimedAttributes(*divs[shared]) : "") + ">\n";
            open_.push_back(divs[shared]);
            ++elements_;
        }
    }

    // The same for every cue of one p in one region.
    const std::string &paragraphAttributesOf(const TiXmlElement &original, const IntendedCue &cue) {
        const auto key = std::make_pair(cue.element, cue.region);
        const auto known = attributesOf_.find(key);
        if (known != attributesOf_.end()) return known->second;
        return attributesOf_[key] = paragraphAttributes(original, cue);
    }

    void paragraph(const CueToWrite &cue) {
        const TiXmlElement *original = originalParagraph(cue.cue.element);
        std::vector<const TiXmlElement *> divs = original ? divsAbove(*original) : std::vector<const TiXmlElement *>{};
        if (divs.empty()) divs.push_back(nullptr);
        divsOpenTo(divs);
        const std::string indent = indentation(2 + open_.size());
        if (original && written_.insert(cue.cue.element).second) commentsBefore(*original, cue.cue.element, indent);
        out_.bytes += indent + "<p begin=\"" + frameClockTime(cue.beginFrame) + "\" end=\"" +
                      frameClockTime(cue.endFrame) + "\"" +
                      (original ? paragraphAttributesOf(*original, cue.cue) : std::string()) + ">" +
                      paragraphText(cue.cue.text) + "</p>\n";
        out_.elementOfCue.push_back(++elements_);
    }

    const AuthorReading &reading_;
    std::map<int32_t, std::vector<LostAttribute>> lost_;
    std::set<int32_t> written_;
    std::map<std::pair<int32_t, std::string>, std::string> attributesOf_;
    std::vector<const TiXmlElement *> open_;
    WrittenDocument out_;
    int32_t elements_ = 0;
};

}  // namespace

WrittenDocument writtenDocument(const AuthorReading &reading, const std::vector<LostAttribute> &lostByFlattening,
                                const std::vector<CueToWrite> &cues) {
    return Writer(reading, lostByFlattening).document(cues);
}

}  // namespace subparse
