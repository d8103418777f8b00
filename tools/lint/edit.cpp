// Edits are made on a parse of the original bytes of its own, and it is
// printed without indentation: the library condenses white
// space anyway, so the printed form reads as the original did. Line-break
// tags the library rewrote are printed as <br/> again so that it rewrites
// them again and the element numbers stay comparable.
#include "lint/edit.h"

#include <tinyxml.h>

#include <algorithm>

#include "model/document.h"
#include "model/names.h"
#include "player/xml_read.h"
#include "text/quote.h"

namespace subparse {
namespace {

// A name no TTML document uses: it marks the elements to print as <br/>.
const char kLineBreakMark[] = "qeb-line-break-tag";

void markAsLineBreak(TiXmlElement *element) {
    if (localName(element->ValueStr()) != "br" || element->FirstChild() != nullptr) return;
    while (const TiXmlAttribute *attribute = element->FirstAttribute()) element->RemoveAttribute(attribute->Name());
    element->SetValue(kLineBreakMark);
}

void declareUtf8(TiXmlDocument *document) {
    TiXmlDeclaration declaration("1.0", "UTF-8", "");
    TiXmlNode *first = document->FirstChild();
    if (first != nullptr && first->ToDeclaration() != nullptr) {
        document->ReplaceChild(first, declaration);
    } else if (first != nullptr) {
        document->InsertBeforeChild(first, declaration);
    } else {
        document->InsertEndChild(declaration);
    }
}

void apply(const Edit &edit, TiXmlElement *element) {
    switch (edit.action) {
    case Edit::Action::SetAttribute:
        element->SetAttribute(edit.name, edit.value);
        break;
    case Edit::Action::SetAttributeLast:
        element->RemoveAttribute(edit.name);
        element->SetAttribute(edit.name, edit.value);
        break;
    case Edit::Action::RemoveAttribute:
        element->RemoveAttribute(edit.name);
        break;
    case Edit::Action::LineBreakTag:
    case Edit::Action::LineBreakInOnePiece:
        markAsLineBreak(element);
        break;
    case Edit::Action::DeclareUtf8:
        break;
    }
}

std::string printed(const TiXmlDocument &document) {
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    document.Accept(&printer);
    const std::string &text = printer.Str();
    const std::string mark = std::string("<") + kLineBreakMark + " />";
    // Copied piece by piece: replacing in place moves the rest of the
    // document at every mark, quadratic in a long programme.
    std::string bytes;
    bytes.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, from)) {
        bytes.append(text, from, at - from).append("<br/>");
        from = at + mark.size();
    }
    bytes.append(text, from, std::string::npos);
    return bytes;
}

}  // namespace

EditedDocument applyEdits(const AuthorReading &reading, const std::string &original, const std::vector<Edit> &edits) {
    // A parse of its own, not a copy of the reading's: the reading's parses
    // may be released while the library reads the edited bytes. Declared
    // UTF-8, the references decode to the characters they name: the copy
    // is then read from the original bytes that way.
    const bool declaresUtf8 = std::any_of(edits.begin(), edits.end(),
                                          [](const Edit &edit) { return edit.action == Edit::Action::DeclareUtf8; });
    TiXmlDocument copy;
    parseText(original, &copy, declaresUtf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_UNKNOWN, reading.nestingBound);

    // The same bytes give the same elements in the same order: the
    // reading's numbers name them.
    const std::vector<int32_t> &numbers = reading.originalNumbers;
    const std::vector<TiXmlElement *> elements = mutableElementsInLibraryOrder(copy);
    const std::size_t paired = std::min(elements.size(), numbers.size());
    std::vector<TiXmlElement *> byNumber;
    for (std::size_t i = 0; i < paired; ++i) {
        if (numbers[i] <= 0) {
            markAsLineBreak(elements[i]);
            continue;
        }
        if (byNumber.size() <= static_cast<std::size_t>(numbers[i])) byNumber.resize(numbers[i] + 1, nullptr);
        byNumber[numbers[i]] = elements[i];
    }
    for (const Edit &edit : edits) {
        if (edit.action == Edit::Action::DeclareUtf8) {
            declareUtf8(&copy);
            continue;
        }
        if (edit.element <= 0 || static_cast<std::size_t>(edit.element) >= byNumber.size()) continue;
        if (byNumber[edit.element] != nullptr) apply(edit, byNumber[edit.element]);
    }

    // Edits only rename elements: each keeps its place, and the library
    // numbers all but the marked line breaks in that order.
    EditedDocument edited;
    edited.bytes = printed(copy);
    edited.numberAfter.assign(byNumber.size(), 0);
    int32_t after = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]->ValueStr() == kLineBreakMark) continue;
        ++after;
        if (i < paired && numbers[i] > 0) edited.numberAfter[numbers[i]] = after;
    }
    return edited;
}

std::string editText(const Edit &edit) {
    switch (edit.action) {
    case Edit::Action::SetAttribute:
        return edit.name + "=\"" + edit.value + "\"";
    case Edit::Action::SetAttributeLast:
        return edit.name + "=\"" + edit.value + "\" as the last attribute";
    case Edit::Action::RemoveAttribute:
        return "remove " + edit.name;
    case Edit::Action::LineBreakTag:
        return "write <br/>";
    case Edit::Action::LineBreakInOnePiece:
        return "send no piece that ends with the <br/>";
    case Edit::Action::DeclareUtf8:
        return "start the document with <?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    }
    return "";
}

}  // namespace subparse
