#include "lint/text_causes.h"

#include <algorithm>
#include <cstring>

#include "model/names.h"
#include "model/references.h"
#include "player/markup_scan.h"
#include "player/xml_read.h"
#include "text/quote.h"

namespace subparse {

TextCauses::TextCauses(const CauseContext &context) : context_(context) { findReferencesLost(); }

// Without a UTF-8 declaration TinyXML keeps only the lowest byte of a
// character reference (a lowest byte of 0 ends the text), and the player
// shows that; the author's reading has the character. The elements whose
// text the player gets so are those whose text differs from the held
// text's read with its references as characters.
void TextCauses::findReferencesLost() {
    const std::string &heldBytes = context_.heldBytes();
    std::string meant;
    if (!decodeReferences(heldBytes, &meant)) return;
    TiXmlDocument heldAsMeant;
    parseText(meant, &heldAsMeant);
    const std::vector<const TiXmlElement *> elements = elementsInLibraryOrder(heldAsMeant);
    const std::vector<const TiXmlElement *> &heldByNumber = context_.reading().heldByNumber;
    if (elements.size() + 1 != heldByNumber.size()) return;
    for (std::size_t n = 1; n < heldByNumber.size(); ++n) {
        const char *shown = heldByNumber[n]->GetText();
        const char *written = elements[n - 1]->GetText();
        if ((shown == nullptr) != (written == nullptr) || (shown != nullptr && std::strcmp(shown, written) != 0))
            referencesLost_.insert(static_cast<int32_t>(n));
    }
}

// The player shows an element's text only when it comes first in it.
bool TextCauses::find(ElementReadings *readings, const TiXmlElement &element) {
    const char *own = element.GetText();
    const TiXmlNode *first = element.FirstChild();
    if (own == nullptr) {
        if (first == nullptr) return true;
        textAfter(readings, first, "its text does not come first: it begins with ");
        return false;
    }
    const std::string shown = own;
    for (const IntendedCue &cue : readings->intended) {
        const std::string meant = textAsPlayerShows(cue.text);
        if (meant == shown) continue;
        if (referencesLost_.count(readings->element) != 0) {
            characterLost(readings, shown, meant);
        } else if (meant.compare(0, shown.size(), shown) == 0) {
            textAfter(readings, first->NextSibling(),
                      "only " + quotedText(shown, kShownTextBytes) + " is shown of " +
                          quotedText(cue.text, kShownTextBytes) + ": the text stops at ");
        } else if (shown.compare(0, meant.size(), meant) == 0) {
            Finding &f = CauseContext::addFinding(
                readings, FindingKind::ExtraCue,
                "the player shows " + quotedText(shown, kShownTextBytes) + " where a presentation shows " +
                    quotedText(meant, kShownTextBytes) + " (the rest is not active or styled not to show then)");
            f.value = shown;
            readings->unfixable = "the player shows all of an element's first text";
        } else {
            CauseContext::addFinding(readings, FindingKind::TextNotShown,
                                     "the player shows " + quotedText(shown, kShownTextBytes) +
                                         " where a presentation shows " + quotedText(meant, kShownTextBytes));
            readings->unfixable = "the player shows the text that comes first in an element, whenever it is timed";
        }
        return true;
    }
    return true;
}

void TextCauses::textAfter(ElementReadings *readings, const TiXmlNode *node, const std::string &lead) {
    const TiXmlElement *child = node != nullptr ? node->ToElement() : nullptr;
    if (child != nullptr && localName(child->ValueStr()) == "br") {
        const bool endsAPiece = endedAPiece(*child);
        Finding &f = CauseContext::addFinding(
            readings, FindingKind::LineBreak,
            lead + context_.named(*child) + ", a line break the library keeps as an element (" +
                (endsAPiece ? "a <br/> that ends a piece it was sent" : "written other than <br/>") +
                "), and the text after it is not shown");
        f.edits.push_back({endsAPiece ? Edit::Action::LineBreakInOnePiece : Edit::Action::LineBreakTag,
                           context_.numberOfHeld(*child), "", ""});
        return;
    }
    const std::string what = child != nullptr ? context_.named(*child) : std::string("a comment or other markup");
    CauseContext::addFinding(readings, FindingKind::TextNotShown, lead + what);
    readings->unfixable = "the player shows only the text that comes first in an element";
}

// Whether a line-break element is a <br/> the library left as it was
// because it ended a piece: the k-th line-break element is the k-th
// line-break start tag of the held bytes, read node by node as TinyXML
// reads them (so no comment or CDATA holding one counts). Both counts are
// made once, on the first question: a long programme asks about many line
// breaks.
bool TextCauses::endedAPiece(const TiXmlElement &lineBreak) {
    if (!lineBreaksCounted_) {
        lineBreaksCounted_ = true;
        const std::vector<const TiXmlElement *> &heldByNumber = context_.reading().heldByNumber;
        for (std::size_t n = 1; n < heldByNumber.size(); ++n) {
            if (localName(heldByNumber[n]->ValueStr()) == "br")
                lineBreakOrdinal_.emplace(heldByNumber[n], lineBreakCount_++);
        }
        const char *text = context_.heldBytes().c_str();
        for (const char *at = std::strchr(text, '<'); at != nullptr; at = std::strchr(at, '<')) {
            const MarkupNode node = markupNodeAt(at);
            if (node.kind == MarkupKind::StartTag || node.kind == MarkupKind::EmptyElementTag) {
                const std::size_t nameLength = std::strcspn(at + 1, " \t\r\n/>");
                if (localName(std::string(at + 1, nameLength)) == "br")
                    lineBreakTagWhole_.push_back(node.end - at == 5 && std::strncmp(at, "<br/>", 5) == 0);
            }
            at = std::max(node.end, at + 1);
        }
    }
    const auto ordinal = lineBreakOrdinal_.find(&lineBreak);
    const std::size_t k = ordinal != lineBreakOrdinal_.end() ? ordinal->second : lineBreakCount_;
    return k < lineBreakTagWhole_.size() && lineBreakTagWhole_[k];
}

void TextCauses::characterLost(ElementReadings *readings, const std::string &shown, const std::string &meant) {
    const std::size_t at = firstDifference(shown, meant);
    Finding &f = CauseContext::addFinding(readings, FindingKind::CharacterLost,
                                          "the player shows " + quotedText(textAround(shown, at), kShownTextBytes) +
                                              " where the author wrote " +
                                              quotedText(textAround(meant, at), kShownTextBytes) + declarationAdvice());
    f.value = shown;
    if (!declaresUtf8()) f.edits.push_back({Edit::Action::DeclareUtf8, 0, "", ""});
}

std::string TextCauses::declarationAdvice() const {
    return declaresUtf8() ? std::string()
                          : " (without an encoding=\"UTF-8\" declaration a character reference reaches the "
                            "player as one byte, the lowest of the character's number)";
}

bool TextCauses::declaresUtf8() const {
    const TiXmlNode *first = context_.reading().document->FirstChild();
    const TiXmlDeclaration *declaration = first != nullptr ? first->ToDeclaration() : nullptr;
    if (declaration == nullptr) return false;
    return namesUtf8(declaration->Encoding());
}

}  // namespace subparse
