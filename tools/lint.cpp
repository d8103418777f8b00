// The difference of the two readings, element by element: the intended cues
// of a paragraph against the library's cues of the same element. Where they
// differ, the causes are looked for in a fixed order (the text first, then
// the begin, then the end), each on the attribute that decides it as the
// library reads it; the fixes of all elements are then tried together on a
// copy of the document, and kept only where the library then shows the cue.
#include "lint.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "cue_formats.h"
#include "lint_edit.h"
#include "lint_words.h"

namespace subparse {
namespace {

// Bounds the edit-and-rerun cycles in verify(). A round that drops no group ends the cycle sooner,
// and so does running out of candidates.
constexpr int kVerificationRounds = 3;

// Newlines are swapped one for one, so "a\nb" becomes "a b" with its length unchanged. The prefix
// tests in textCause() and the offset in characterLost() rely on intended and shown text lining up
// byte for byte.
std::string shownLikeThePlayer(const std::string &intendedText) {
    std::string text = intendedText;
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The bound is inclusive and works in both directions: with a tolerance of 20, 1000 matches 980
// and 1020 but not 1021.
bool within(int64_t a, int64_t b, int64_t toleranceMs) { return a - b <= toleranceMs && b - a <= toleranceMs; }

// An intended cue with an indefinite end matches nothing, because a player cue has a definite one.
// The element number is not compared here; readingsAgree() does that.
bool cueMatches(const IntendedCue &intended, const PlayerCue &player, int64_t toleranceMs) {
    return intended.endMs && within(intended.beginMs, player.beginMs, toleranceMs) &&
           within(*intended.endMs, player.endMs, toleranceMs) && shownLikeThePlayer(intended.text) == player.text;
}

// Walks in document order, an element before its children and those before its next sibling. The
// callers push a null first, so the vector index is the element number: in
// <tt><head/><body><p/></body></tt>, tt is 1, head 2, body 3 and p 4. The pointers belong to the
// parsed document.
void numberHeld(const TiXmlElement *element, std::vector<const TiXmlElement *> *byNumber) {
    for (; element != nullptr; element = element->NextSiblingElement()) {
        byNumber->push_back(element);
        numberHeld(element->FirstChildElement(), byNumber);
    }
}

// The root's parent is the document node, for which ToElement() gives null. That is what ends the
// upward walks in whyNotPresented() and fromAncestor().
const TiXmlElement *parentElement(const TiXmlElement &element) {
    const TiXmlNode *parent = element.Parent();
    return parent != nullptr ? parent->ToElement() : nullptr;
}

// The time parser's own words: the probe's refusal of its cue, which
// follows them, tells nothing about the document.
std::string timeMessages(const std::string &messages) {
    // If the phrase is absent, find() gives npos and substr() keeps the messages whole.
    return messages.substr(0, messages.find("time stamp not correct"));
}

std::string attributeText(const std::string &name, const std::string &value) {
    return displayText(name, false) + "=" + quotedText(value);
}

// The timing attributes of an element as written, for a message.
std::string timingText(const TiXmlElement &element) {
    std::string text;
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string name = a->Name();
        // Exact names are wanted here, unlike in deciding(), where an attribute counts as a time
        // if its name merely contains the word.
        if (name == "begin" || name == "end" || name == "dur" || name == "timeContainer") {
            text += (text.empty() ? "" : " ") + attributeText(name, a->Value());
        }
    }
    return text;
}

// One element's share of both readings.
struct Group {
    // The number in document order counted from 1, which is also this group's key in the map of
    // run().
    int32_t element = 0;
    std::vector<IntendedCue> intended;
    std::vector<PlayerCue> player;
    std::vector<Finding> findings;
    std::string unfixable;  // why the player cannot show it; empty while a fix may work
};

// Explains one document's differences and writes them to the report. It keeps numbered trees of
// the same document: the author's, the held bytes parsed as they stand, and the held bytes parsed
// as UTF-8. An element is carried from one tree to another by its number, since a pointer means
// something in its own tree alone. run() is meant to be called once, because it appends to the
// report.
class DocumentLint {
public:
    DocumentLint(const AuthorReading &reading, const std::string &original, const std::string &held,
                 const LibraryRun &run, LintReport *report)
        : reading_(reading), original_(original), heldBytes_(held), run_(run), report_(report),
          values_(run, reading.document ? reading.document->RootElement() : nullptr) {
        // With no encoding forced, TinyXML goes by the document's own declaration, so texts come
        // out with the same lost characters that the other parse, forced to UTF-8, keeps.
        held_.Parse(held.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        // Fills index 0, so that number 0 can mean "no element" and the first real element is
        // number 1.
        heldByNumber_.push_back(nullptr);
        numberHeld(held_.FirstChildElement(), &heldByNumber_);
        for (std::size_t n = 1; n < heldByNumber_.size(); ++n) heldNumberOf_[heldByNumber_[n]] = static_cast<int32_t>(n);
        heldAsUtf8_.Parse(held.c_str(), nullptr, TIXML_ENCODING_UTF8);
        heldAsUtf8ByNumber_.push_back(nullptr);
        numberHeld(heldAsUtf8_.FirstChildElement(), &heldAsUtf8ByNumber_);
        for (std::size_t n = 1; n < reading.elementByNumber.size(); ++n) {
            numberOf_[reading.elementByNumber[n]] = static_cast<int32_t>(n);
        }
    }

    // The steps depend on their order. Characters are restored before the cues are copied into
    // groups, causes are found before verify() tries their edits, and verify() settles each
    // group's unfixable reason before finish() words the findings.
    void run() {
        for (IntendedCue &cue : report_->intended) withReferencedCharacters(&cue);
        std::map<int32_t, Group> groups;
        // Indexing creates the group on first use, from either reading, so a group may have an
        // empty intended list or an empty player list, but not both.
        for (const IntendedCue &cue : report_->intended) groups[cue.element].intended.push_back(cue);
        for (const PlayerCue &cue : report_->player) groups[cue.element].player.push_back(cue);
        // Pointers into the map stay valid because no entry is added or removed after this point.
        std::vector<Group *> differing;
        for (auto &entry : groups) {
            Group &group = entry.second;
            group.element = entry.first;
            if (readingsAgree(group.intended, group.player, kAgreementMs)) continue;
            analyse(&group);
            differing.push_back(&group);
        }
        verify(differing);
        for (const NotModelled &gap : reading_.notModelled) notModelled(gap);
        for (Group *group : differing) finish(group);
        // The sort must be stable: findings of one element keep the order in which they were
        // looked for, text before begin before end, after any finding about an unsupported time
        // base.
        std::stable_sort(report_->findings.begin(), report_->findings.end(),
                         [](const Finding &a, const Finding &b) { return a.element < b.element; });
    }

private:
    // Gives null for zero, negative or too large numbers, which callers use as the sign that the
    // element cannot be examined.
    const TiXmlElement *held(int32_t number) const {
        return number > 0 && static_cast<std::size_t>(number) < heldByNumber_.size() ? heldByNumber_[number] : nullptr;
    }
    const TiXmlElement *original(int32_t number) const {
        return number > 0 && static_cast<std::size_t>(number) < reading_.elementByNumber.size()
                   ? reading_.elementByNumber[number]
                   : nullptr;
    }
    // Either tree's element, as "<div> element 3".
    std::string named(const TiXmlElement &element) const {
        // The author's tree is tried first and the held tree second. A pointer found in neither is
        // named as element 0.
        const auto number = numberOf_.find(&element);
        const int32_t n = number != numberOf_.end() ? number->second : numberOfHeld(element);
        return "<" + displayText(element.Value(), false) + "> element " + std::to_string(n);
    }

    // The returned reference points into the group's vector and is valid until the next add() to
    // the same group, so callers finish filling in one finding before they add another.
    Finding &add(Group *group, const char *kind, const std::string &message) {
        Finding finding;
        finding.element = group->element;
        finding.kind = kind;
        finding.message = message;
        group->findings.push_back(finding);
        return group->findings.back();
    }

    // Without a UTF-8 declaration TinyXML keeps only the lowest byte of a
    // character reference, and so the model's text does too; the author
    // meant the character the reference names, as a UTF-8 read gives it.
    void withReferencedCharacters(IntendedCue *cue) {
        const TiXmlElement *element = held(cue->element);
        const std::size_t n = static_cast<std::size_t>(cue->element);
        if (element == nullptr || n >= heldAsUtf8ByNumber_.size() || element->GetText() == nullptr) return;
        const char *meant = heldAsUtf8ByNumber_[n]->GetText();
        // Replaces the text when the cue is exactly the element's first text as read without
        // UTF-8; a cue put together from more than that is left alone. For &#8217; (hex 2019) that
        // reading holds the single byte 19, while the UTF-8 one holds E2 80 99.
        if (meant != nullptr && cue->text == element->GetText() && cue->text != meant) {
            cue->text = meant;
            // Remembered so that textCause() can tell a lost character from a text that differs
            // for another reason.
            referencesLost_.insert(cue->element);
        }
    }

    void analyse(Group *group) {
        const TiXmlElement *element = held(group->element);
        if (element == nullptr) return;
        // Has to come before the search for the earliest cue below, which dereferences its result
        // and so needs at least one intended cue.
        if (group->intended.empty()) {
            extraCue(group, *element);
            return;
        }
        if (!textCause(group, *element)) return;
        const IntendedCue &first = *std::min_element(
            group->intended.begin(), group->intended.end(),
            [](const IntendedCue &a, const IntendedCue &b) { return a.beginMs < b.beginMs; });
        // Folds the ends into the latest one, and a single indefinite end makes the whole
        // indefinite: 2000 and 5000 give 5000, but 2000 and no end give no end, whatever follows.
        std::optional<int64_t> end = 0;
        for (const IntendedCue &cue : group->intended) {
            end = cue.endMs && end ? std::optional<int64_t>(std::max(*end, *cue.endMs)) : std::nullopt;
        }
        timeCause(group, *element, TimeRole::Begin, first.beginMs);
        timeCause(group, *element, TimeRole::End, end);
        // Reached with no findings when neither text nor times account for the difference; the
        // library is then asked about the element by itself.
        if (group->findings.empty()) unexplained(group, *element);
    }

    // The player shows an element's text only when it comes first in it.
    // Returns false when the player can show no text of this element at
    // all, so that its times do not matter.
    bool textCause(Group *group, const TiXmlElement &element) {
        const char *own = element.GetText();
        const TiXmlNode *first = element.FirstChild();
        // GetText() gives null when the first child is not text. An element with no children at
        // all has no text to explain, so its times are still examined; otherwise the first child
        // is reported as what stands in the way.
        if (own == nullptr) {
            if (first == nullptr) return true;
            textAfter(group, first, "its text does not come first: it begins with ");
            return false;
        }
        const std::string shown = own;
        // Stops at the first cue whose text differs, so an element gets at most one text finding
        // even when it has several intended cues.
        for (const IntendedCue &cue : group->intended) {
            const std::string meant = shownLikeThePlayer(cue.text);
            if (meant == shown) continue;
            // The shown text is the start of the meant one, as "Hello" is of "Hello world", so
            // whatever follows the first text node is what cut it off.
            if (meant.compare(0, shown.size(), shown) == 0) {
                textAfter(group, first->NextSibling(), "only " + quotedText(shown, kShownTextBytes) +
                                                           " is shown of " + quotedText(cue.text, kShownTextBytes) +
                                                           ": the text stops at ");
            } else if (shown.compare(0, meant.size(), meant) == 0) {
                Finding &f = add(group, "extra-cue",
                                 "the player shows " + quotedText(shown, kShownTextBytes) +
                                     " where a presentation shows " + quotedText(meant, kShownTextBytes) +
                                     " (the rest is not active or styled not to show then)");
                f.value = shown;
                group->unfixable = "the player shows all of an element's first text";
            } else if (referencesLost_.count(group->element) != 0) {
                // Tested after both prefix cases, so a lost character is blamed only where neither
                // text is the beginning of the other.
                characterLost(group, shown, meant);
            } else {
                add(group, "text-not-shown",
                    "the player shows " + quotedText(shown, kShownTextBytes) + " where a presentation shows " +
                        quotedText(meant, kShownTextBytes));
                group->unfixable = "the player shows the text that comes first in an element, whenever it is timed";
            }
            // A text finding does not end the analysis: the caller goes on to the times, since the
            // element may need fixes for both.
            return true;
        }
        return true;
    }

    // The node may be null or something other than an element; both are described as a comment or
    // other markup and get no edit. The lead is the opening of the sentence that the node's name
    // completes.
    void textAfter(Group *group, const TiXmlNode *node, const std::string &lead) {
        const TiXmlElement *child = node != nullptr ? node->ToElement() : nullptr;
        const std::string name = child != nullptr ? child->ValueStr() : std::string();
        // Accepts a prefixed name such as "tt:br" by its last three characters; the length test
        // demands at least one character before the colon.
        const bool lineBreak = name == "br" || (name.size() > 3 && name.compare(name.size() - 3, 3, ":br") == 0);
        if (lineBreak) {
            const bool endsAPiece = endedAPiece(*child);
            Finding &f = add(group, "line-break",
                             lead + named(*child) + ", a line break the library keeps as an element (" +
                                 (endsAPiece ? "a <br/> that ends a piece it was sent" : "written other than <br/>") +
                                 "), and the text after it is not shown");
            // The edit targets the line-break element itself, not the element of the group, so its
            // number differs from the one the finding is filed under.
            f.edits.push_back({endsAPiece ? Edit::Action::LineBreakInOnePiece : Edit::Action::LineBreakTag,
                               numberOfHeld(*child), "", ""});
            return;
        }
        const std::string what = child != nullptr ? named(*child) : std::string("a comment or other markup");
        add(group, "text-not-shown", lead + what);
        group->unfixable = "the player shows only the text that comes first in an element";
    }

    // Gives 0 for an element that is not in the held tree.
    int32_t numberOfHeld(const TiXmlElement &element) const {
        const auto found = heldNumberOf_.find(&element);
        return found == heldNumberOf_.end() ? 0 : found->second;
    }

    // Whether a line-break element is a <br/> the library left as it was
    // because it ended a piece: the k-th line-break element is the k-th
    // "<br" tag of the held bytes (comments holding one would mislead).
    bool endedAPiece(const TiXmlElement &lineBreak) const {
        // Counts the line breaks that precede this one in document order. For the second line
        // break k is 1.
        std::size_t k = 0;
        for (std::size_t n = 1; n < heldByNumber_.size() && heldByNumber_[n] != &lineBreak; ++n) {
            if (localName(heldByNumber_[n]->ValueStr()) == "br") ++k;
        }
        for (std::size_t at = heldBytes_.find("<br"); at != std::string::npos; at = heldBytes_.find("<br", at + 3)) {
            const char next = at + 3 < heldBytes_.size() ? heldBytes_[at + 3] : '\0';
            // Skips longer names such as "<brand>", and a "<br" that ends the bytes, for which
            // next is the null character.
            if (next != '/' && next != '>' && !std::isspace(static_cast<unsigned char>(next))) continue;
            // Each earlier tag uses up one from k, so with k at 1 the first tag is passed over and
            // the second one is judged. The match is exact: "<br />" and "<br>" give false.
            if (k-- == 0) return heldBytes_.compare(at, 5, "<br/>") == 0;
        }
        return false;
    }

    void characterLost(Group *group, const std::string &shown, const std::string &meant) {
        // Long texts are quoted around the first differing byte, so that the message shows the
        // lost character and not just the start of the line.
        const std::size_t at = firstDifference(shown, meant);
        Finding &f = add(group, "character-lost",
                         "the player shows " + quotedText(textAround(shown, at), kShownTextBytes) + " where the author wrote " +
                             quotedText(textAround(meant, at), kShownTextBytes) +
                             declarationAdvice());
        f.value = shown;
        // Element 0 marks an edit of the document as a whole. If UTF-8 is already declared there
        // is nothing to add, and the finding stays without an edit, which verify() turns into an
        // unfixable group.
        if (!declaresUtf8()) f.edits.push_back({Edit::Action::DeclareUtf8, 0, "", ""});
    }

    std::string declarationAdvice() const {
        return declaresUtf8() ? std::string()
                              : " (without an encoding=\"UTF-8\" declaration, a character reference above 255 keeps "
                                "only its lowest byte)";
    }

    bool declaresUtf8() const {
        // Looks at the document's very first node alone, which is where XML requires its
        // declaration. The document pointer is not tested, because lintDocument() gets this far
        // only with a parsed reading.
        const TiXmlNode *first = reading_.document->FirstChild();
        const TiXmlDeclaration *declaration = first != nullptr ? first->ToDeclaration() : nullptr;
        if (declaration == nullptr) return false;
        std::string encoding = declaration->Encoding();
        // The comparison ignores case, so "UTF-8" and "utf8" both count. Taking an unsigned char
        // keeps tolower() defined for bytes above 127.
        std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return encoding == "utf-8" || encoding == "utf8";
    }

    void extraCue(Group *group, const TiXmlElement &element) {
        // There is a cue to take: the group exists because one of the readings named the element,
        // and the intended list is empty.
        const PlayerCue &cue = group->player.front();
        Finding &f = add(group, "extra-cue",
                         "the player shows " + quotedText(cue.text, kShownTextBytes) + " from " + clockTime(cue.beginMs, '.') +
                             " to " + clockTime(cue.endMs, '.') + ", which a presentation does not show: " +
                             whyNotPresented(element));
        f.value = cue.text;
        f.playerMs = cue.beginMs;
        // Removes each attribute the library would take as a time, including those whose name
        // merely contains the word. Left without an end, the element should yield no cue, and
        // verify() checks that. An element with no such attribute gets no edit.
        for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
            if (roleOfName(a->Name())) f.edits.push_back({Edit::Action::RemoveAttribute, group->element, a->Name(), ""});
        }
    }

    std::string whyNotPresented(const TiXmlElement &element) const {
        // Begins at the element itself, whereas the search for an enclosing <p> below begins at
        // its parent, so that a <p> is not said to be part of itself.
        for (const TiXmlElement *e = &element; e != nullptr; e = parentElement(*e)) {
            if (localName(e->ValueStr()) == "head") return "it is in <head>";
        }
        for (const TiXmlElement *e = parentElement(element); e != nullptr; e = parentElement(*e)) {
            if (localName(e->ValueStr()) == "p") return "it is part of " + named(*e) + ", shown there";
        }
        return "it is not active, not in a region that is shown, or styled not to show";
    }

    // The attribute the library takes the role's time from: the last one
    // whose name makes it a time of that role.
    static const TiXmlAttribute *deciding(const TiXmlElement &element, TimeRole role) {
        const TiXmlAttribute *found = nullptr;
        for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
            // Goes on overwriting to the last match: with begin="1s" followed by x-begin="2s", the
            // second attribute decides.
            if (roleOfName(a->Name()) == role) found = a;
        }
        return found;
    }

    // Finds at most one cause for one role. The cases run from the attribute's name, through a
    // missing end or attribute, to its value; the surroundings are blamed only when the value
    // itself is not at fault.
    void timeCause(Group *group, const TiXmlElement &element, TimeRole role, std::optional<int64_t> meant) {
        const char *roleName = role == TimeRole::Begin ? "begin" : "end";
        const TiXmlAttribute *attribute = deciding(element, role);
        // Compares the characters of the name, not pointers. An attribute such as x-begin that
        // decides the begin is dealt with first, because replacing the plain attribute's value
        // would be no use while a later one overrides it.
        if (attribute != nullptr && attribute->NameTStr() != roleName) {
            wordInName(group, *attribute, role, meant);
            return;
        }
        if (!meant) {
            Finding &f = add(group, "no-end",
                             "no end: a presentation shows it until the document ends, and the player shows no cue "
                             "without an end");
            if (attribute != nullptr) f.attribute = attribute->Name();
            group->unfixable = "its end is indefinite";
            return;
        }
        if (attribute == nullptr) {
            missingTime(group, element, role, *meant);
            return;
        }
        const std::string value = attribute->Value();
        // The same value is read twice, by the library's rules and by the author's. Comparing the
        // two separates a misread value from one that is shifted by the elements around it.
        const std::optional<int64_t> read = values_.player(value);
        const std::optional<int64_t> valueMeant = values_.author(role, value);
        if (!read) {
            Finding &f = timeFinding(group, "time-not-read", *attribute, read, *meant);
            f.message = attributeText(roleName, value) + " is not read by the player (" +
                        refusal(timeMessages(values_.playerMessages(value))) + ")" +
                        "; the author meant " + clockTime(*meant, '.');
            fixTime(group, &f, roleName, *meant, false);
        } else if (valueMeant && !within(*read, *valueMeant, kAgreementMs)) {
            // The message adds the document time when it differs from the value's own meaning, as
            // it does for a begin of 2 s inside a container that starts at 10 s, which means 12 s
            // in the document.
            Finding &f = timeFinding(group, "time-misread", *attribute, read, *meant);
            f.message = attributeText(roleName, value) + " is read by the player as " + clockTime(*read, '.') +
                        ", but means " + clockTime(*valueMeant, '.') +
                        (within(*valueMeant, *meant, kAgreementMs) ? std::string()
                                                                   : " (" + clockTime(*meant, '.') + " in the document)");
            fixTime(group, &f, roleName, *meant, false);
        } else if (!within(*read, *meant, kAgreementMs)) {
            contextTime(group, element, attribute, role, *read, *meant);
        }
    }

    // Starts a finding about an attribute with an empty message, which the caller words
    // afterwards.
    Finding &timeFinding(Group *group, const char *kind, const TiXmlAttribute &attribute, std::optional<int64_t> read,
                         int64_t meant) {
        Finding &f = add(group, kind, "");
        f.attribute = attribute.Name();
        f.value = attribute.Value();
        f.playerMs = read;
        f.intendedMs = meant;
        return f;
    }

    void wordInName(Group *group, const TiXmlAttribute &attribute, TimeRole role, std::optional<int64_t> meant) {
        const char *roleName = role == TimeRole::Begin ? "begin" : "end";
        const std::optional<int64_t> read = values_.player(attribute.Value());
        // The name is misleading but the time happens to be right, so there is nothing to report.
        if (read && meant && within(*read, *meant, kAgreementMs)) return;
        Finding &f = add(group, "time-word-in-name",
                         attributeText(attribute.Name(), attribute.Value()) + " is read by the player as the cue's " +
                             roleName + ", since its name contains \"" + roleName + "\"" +
                             (read ? " (" + clockTime(*read, '.') + ")" : std::string(" (no time)")) +
                             (meant ? "; the author meant " + clockTime(*meant, '.') : std::string("; the author meant no end")));
        f.attribute = attribute.Name();
        f.value = attribute.Value();
        f.playerMs = read;
        f.intendedMs = meant;
        if (meant) {
            // The new attribute has to go last, since the last matching name decides; placed
            // before the misleading attribute it would still be overridden.
            fixTime(group, &f, roleName, *meant, true);
        } else {
            group->unfixable = "its end is indefinite";
        }
    }

    // No attribute of its own gives the role's time: the player takes 0 as
    // the begin and has no end.
    void missingTime(Group *group, const TiXmlElement &element, TimeRole role, int64_t meant) {
        const char *roleName = role == TimeRole::Begin ? "begin" : "end";
        // A begin of about 0 needs no attribute, as the player assumes 0 anyway.
        if (role == TimeRole::Begin && within(meant, 0, kAgreementMs)) return;
        const char *dur = element.Attribute("dur");
        // A duration explains a missing end but not a missing begin, so a begin falls through to
        // the inherited case.
        if (role == TimeRole::End && dur != nullptr) {
            Finding &f = add(group, "duration-not-read",
                             attributeText("dur", dur) + " is not read by the player, which needs an end; the author "
                                                         "meant it to end at " + clockTime(meant, '.'));
            f.attribute = "dur";
            f.value = dur;
            f.intendedMs = meant;
            fixTime(group, &f, roleName, meant, false);
            return;
        }
        Finding &f = add(group, "not-inherited",
                         std::string("no ") + roleName + " of its own: the author meant " + clockTime(meant, '.') +
                             fromAncestor(element, role == TimeRole::End) +
                             (role == TimeRole::Begin ? "; the player begins it at 0" : ""));
        // For an end the player's time stays unset, because it has none.
        if (role == TimeRole::Begin) f.playerMs = 0;
        f.intendedMs = meant;
        fixTime(group, &f, roleName, meant, false);
    }

    // The element's own value is read as meant, so the difference comes
    // from the time containers around it.
    void contextTime(Group *group, const TiXmlElement &element, const TiXmlAttribute *attribute, TimeRole role,
                     int64_t read, int64_t meant) {
        const char *roleName = role == TimeRole::Begin ? "begin" : "end";
        const char *dur = element.Attribute("dur");
        Finding &f = timeFinding(group, "not-inherited", *attribute, read, meant);
        // The duration cut the cue short. With begin="1s" end="10s" dur="3s" the player reads 10
        // s, while the author's cue ends at 4 s, so the finding is moved from the end attribute to
        // dur.
        if (role == TimeRole::End && dur != nullptr && meant < read) {
            f.kind = "duration-not-read";
            f.attribute = "dur";
            f.value = dur;
            f.message = attributeText("dur", dur) + " is not read by the player: it ends the cue at " +
                        clockTime(meant, '.') + ", before " + attributeText(roleName, attribute->Value());
        } else {
            f.message = attributeText(roleName, attribute->Value()) + " is read as " + clockTime(read, '.') +
                        ", but the author meant " + clockTime(meant, '.') + fromAncestor(element, false);
        }
        fixTime(group, &f, roleName, meant, false);
    }

    // Which enclosing element's timing the player does not pass down: the
    // nearest that sets a begin (or a sequence), and for an end the element
    // has none of its own, also one that sets an end or a duration.
    std::string fromAncestor(const TiXmlElement &heldElement, bool endsToo) const {
        // Changes over to the author's tree, so that the message quotes the ancestor's timing as
        // it was written.
        const TiXmlElement *element = original(numberOfHeld(heldElement));
        for (const TiXmlElement *e = element; e != nullptr; e = parentElement(*e)) {
            const TiXmlElement *parent = parentElement(*e);
            if (parent == nullptr) break;
            const char *container = parent->Attribute("timeContainer");
            // In a sequence a child starts after the one before it, so the container matters just
            // for an element with an earlier sibling node; the first one starts with the
            // container.
            const bool sequence = container != nullptr && std::string(container) == "seq" &&
                                  e->PreviousSibling() != nullptr;
            const bool ends = endsToo && (parent->Attribute("end") != nullptr || parent->Attribute("dur") != nullptr);
            // Returns at the nearest ancestor that qualifies, even if others further out shift the
            // time as well.
            if (sequence || ends || parent->Attribute("begin") != nullptr) {
                return ", which comes from " + named(*parent) + " (" + timingText(*parent) +
                       "), whose timing the player does not pass down";
            }
        }
        return ", which comes from the time containers around it, whose timing the player does not pass down";
    }

    // Adds the edit that writes the time in a form the player reads. If the time cannot be
    // written, the whole group becomes unfixable, and finish() then drops the edits of its other
    // findings too.
    void fixTime(Group *group, Finding *finding, const char *roleName, int64_t meant, bool last) {
        const std::optional<std::string> clock = playerClock(meant);
        if (!clock) {
            group->unfixable = meant < 0 ? "its time lies before 0" : "its time lies past 99 hours, which the player cannot read";
            return;
        }
        finding->edits.push_back(
            {last ? Edit::Action::SetAttributeLast : Edit::Action::SetAttribute, group->element, roleName, *clock});
    }

    void unexplained(Group *group, const TiXmlElement &element) {
        std::string bytes = elementAlone(element);
        // Runs the library on this one element to get a reason free of messages about the rest of
        // the document.
        const ReadOutcome alone = run_(bytes);
        add(group, "text-not-shown", "the player does not show it as meant: " + refusal(alone.messages));
        group->unfixable = "the library does not read it as meant";
    }

    static std::string elementAlone(const TiXmlElement &element) {
        TiXmlElement alone(element.Value());
        for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
            alone.SetAttribute(a->Name(), a->Value());
        }
        // The content is replaced by a single "x", so that what the library says concerns the tag
        // and its attributes. LinkEndChild() takes ownership of the new node, which is why nothing
        // deletes it.
        alone.LinkEndChild(new TiXmlText("x"));
        TiXmlPrinter printer;
        alone.Accept(&printer);
        return printer.Str();
    }

    // Goes straight to the report without a group: it carries no edit and takes no part in
    // verify().
    void notModelled(const NotModelled &gap) {
        Finding finding;
        finding.element = gap.element;
        if (const TiXmlElement *element = held(gap.element)) finding.elementName = element->Value();
        finding.kind = "unsupported-time-base";
        finding.attribute = gap.attribute;
        finding.value = gap.value;
        finding.message = attributeText(gap.attribute, gap.value) + ": " + gap.reason +
                          "; the player reads every time as media time";
        report_->findings.push_back(finding);
    }

    // Tries every group's fixes on one copy of the document; a group whose
    // cue the library then still does not show loses its fixes, and the rest
    // are tried again without them.
    void verify(const std::vector<Group *> &groups) {
        std::vector<Group *> candidates;
        for (Group *group : groups) {
            // The test for an empty list is needed because all_of() is true of no elements. One
            // finding without an edit is enough to rule out the group, as a partial fix would not
            // show the cue as meant.
            const bool everyFindingFixed =
                !group->findings.empty() && std::all_of(group->findings.begin(), group->findings.end(),
                                                        [](const Finding &f) { return !f.edits.empty(); });
            // Keeps a more precise reason if the analysis has already set one.
            if (!everyFindingFixed && group->unfixable.empty()) group->unfixable = "no edit of its attributes shows it";
            if (group->unfixable.empty() && splitIntoSeveral(*group)) {
                group->unfixable = "its displayed text changes, or it is shown in several intervals, while the player "
                                   "shows one cue per element";
            }
            if (group->unfixable.empty()) candidates.push_back(group);
        }
        for (int round = 0; round < kVerificationRounds && !candidates.empty(); ++round) {
            std::vector<Edit> edits;
            for (const Group *group : candidates) {
                for (const Finding &f : group->findings) edits.insert(edits.end(), f.edits.begin(), f.edits.end());
            }
            // Each round starts again from the original bytes, so the edits of a dropped group are
            // gone from the next attempt. With A, B and C where B fails, the second round applies
            // those of A and C alone.
            EditedDocument edited = applyEdits(reading_, original_, edits);
            const ReadOutcome outcome = run_(edited.bytes);
            // If the edited document cannot be read there are no cues, and each group that expects
            // one fails this round.
            const std::vector<PlayerCue> fixedCues = outcome.read ? playerCues(outcome.records) : std::vector<PlayerCue>();
            std::vector<Group *> kept;
            for (Group *group : candidates) {
                if (shownAfterFix(*group, edited, fixedCues)) {
                    kept.push_back(group);
                } else {
                    // Doubles as the mark that makes finish() discard the group's edits.
                    group->unfixable = "with the fix the library " + shownInstead(*group, edited, fixedCues);
                }
            }
            // Nothing was dropped, so the document just tried is exactly the one that the
            // remaining edits produce.
            if (kept.size() == candidates.size()) break;
            candidates = kept;
        }
    }

    // What the library showed of the element in the fixed document.
    static std::string shownInstead(const Group &group, const EditedDocument &edited,
                                    const std::vector<PlayerCue> &fixed) {
        // An edit may change how elements are numbered, so the number is translated before the
        // cues are searched. A number beyond the table becomes 0.
        const int32_t number = static_cast<std::size_t>(group.element) < edited.numberAfter.size()
                                   ? edited.numberAfter[group.element]
                                   : 0;
        for (const PlayerCue &cue : fixed) {
            if (cue.element == number) {
                return "shows " + quotedText(cue.text, kShownTextBytes) + " from " + clockTime(cue.beginMs, '.') +
                       " to " + clockTime(cue.endMs, '.');
            }
        }
        return "shows no cue for it (its times are closer than the player's 1/30 s frames, or refused)";
    }

    static bool splitIntoSeveral(const Group &group) { return group.intended.size() > 1; }

    // Decides whether the fix holds for one group. For a group with no intended cue it succeeds
    // when no cue of that element is left.
    static bool shownAfterFix(const Group &group, const EditedDocument &edited, const std::vector<PlayerCue> &fixed) {
        const int32_t number = static_cast<std::size_t>(group.element) < edited.numberAfter.size()
                                   ? edited.numberAfter[group.element]
                                   : 0;
        std::vector<PlayerCue> mine;
        for (const PlayerCue &cue : fixed) {
            if (cue.element == number) {
                mine.push_back(cue);
                // The cue gets its old number back, because readingsAgree() also compares element
                // numbers and the intended cues carry those from before the edits.
                mine.back().element = group.element;
            }
        }
        // Uses a tolerance of its own, since a fixed time was rounded to a thirtieth of a second
        // by playerClock() and need not equal the intended one.
        return readingsAgree(group.intended, mine, kFixToleranceMs);
    }

    // Turns the outcome of verify() into the final findings. The decision is made for the group:
    // once it is unfixable, each of its findings loses its edits and gets the reason added to its
    // message.
    void finish(Group *group) {
        const TiXmlElement *element = held(group->element);
        const std::string name = element != nullptr ? displayText(element->Value(), false) : std::string();
        for (Finding &f : group->findings) {
            f.elementName = name;
            if (group->unfixable.empty() && !f.edits.empty()) {
                f.fix = fixText(f.edits);
            } else {
                f.edits.clear();
                f.message += "; the player cannot show it: " + group->unfixable;
            }
            report_->findings.push_back(f);
        }
    }

    // The edits in words, one element's edits together:
    // remove begin and remove end on element 7 <span>.
    std::string fixText(const std::vector<Edit> &edits) const {
        std::string fix;
        for (std::size_t i = 0; i < edits.size(); ++i) {
            const Edit &edit = edits[i];
            fix += (i == 0 ? "" : " and ") + editText(edit);
            // The element is named once, after the last of a run of edits with the same number.
            // Declaring the encoding belongs to no element, so none is named for it.
            const bool lastOnElement = i + 1 == edits.size() || edits[i + 1].element != edit.element;
            if (lastOnElement && edit.action != Edit::Action::DeclareUtf8) {
                const TiXmlElement *target = held(edit.element);
                fix += " on element " + std::to_string(edit.element) +
                       (target != nullptr ? " <" + displayText(target->Value(), false) + ">" : std::string());
            }
        }
        return fix;
    }

    // These references and the report pointer refer to the caller's objects, which have to outlive
    // this one.
    const AuthorReading &reading_;
    const std::string &original_;
    const std::string &heldBytes_;
    const LibraryRun &run_;
    LintReport *report_;
    ValueReadings values_;
    // Owns the nodes that heldByNumber_ and heldNumberOf_ point to, so it must not be parsed again
    // or cleared while they are in use.
    TiXmlDocument held_;
    std::vector<const TiXmlElement *> heldByNumber_;
    std::map<const TiXmlElement *, int32_t> heldNumberOf_;
    TiXmlDocument heldAsUtf8_;
    std::vector<const TiXmlElement *> heldAsUtf8ByNumber_;
    std::map<const TiXmlElement *, int32_t> numberOf_;
    std::set<int32_t> referencesLost_;  // elements whose intended text has the referenced characters
};

}  // namespace

std::vector<PlayerCue> playerCues(const Document &records) {
    std::vector<PlayerCue> cues;
    for (const Cue &cue : records.cues) {
        // The library gives a duration where the comparison needs an end: a start of 1000 with a
        // duration of 2500 ends at 3500.
        cues.push_back({cue.elementIndex, cue.startMs, cue.startMs + cue.durationMs, cue.text});
    }
    return cues;
}

bool readingsAgree(const std::vector<IntendedCue> &intended, const std::vector<PlayerCue> &player,
                   int64_t toleranceMs) {
    if (intended.size() != player.size()) return false;
    // Marks player cues that are already paired, so two identical intended cues need two player
    // cues. The order of the cues does not matter.
    std::vector<bool> used(player.size(), false);
    for (const IntendedCue &cue : intended) {
        bool found = false;
        for (std::size_t i = 0; i < player.size() && !found; ++i) {
            if (!used[i] && player[i].element == cue.element && cueMatches(cue, player[i], toleranceMs)) {
                used[i] = true;
                found = true;
            }
        }
        if (!found) return false;
    }
    // With equal counts and a different partner for each intended cue, no player cue is left over.
    return true;
}

std::optional<std::string> playerClock(int64_t ms) {
    // The last time the format can hold, 99:59:59:29, as a count of frames: 359999 seconds times
    // 30 plus 29 is 10799999.
    constexpr int64_t kLastFrame = ((99 * 60 + 59) * 60 + 59) * 30 + 29;
    if (ms < 0) return std::nullopt;
    // Gives the milliseconds a frame count stands for, cutting off fractions: frame 1 is 33 ms and
    // frame 29 is 966 ms.
    const auto readBack = [](int64_t frames) { return frames / 30 * 1000 + frames % 30 * 1000 / 30; };
    int64_t frames = ms * 30 / 1000;
    // The division above rounds down, so the next frame is taken if it lies closer. For 1033 ms it
    // gives frame 30, which reads back as 1000, while frame 31 reads back as 1033 exactly; the
    // result is 00:00:01:01. A tie keeps the lower frame.
    if (std::llabs(readBack(frames + 1) - ms) < std::llabs(readBack(frames) - ms)) ++frames;
    // Checked after the rounding, which may itself step past the last frame.
    if (frames > kLastFrame) return std::nullopt;
    char text[16];
    // An hour has 108000 frames and a minute 1800. For 3723500 ms there are 111705 frames, which
    // gives 01:02:03:15. The limits checked above keep each field to two digits, so the text fits
    // the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", static_cast<int>(frames / 108000),
                  static_cast<int>(frames / 1800 % 60), static_cast<int>(frames / 30 % 60),
                  static_cast<int>(frames % 30));
    return std::string(text);
}

std::string refusal(const std::string &messages) {
    std::string shown = messages;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    // Tested after the line ends are stripped, so messages made of newlines alone count as no
    // reason.
    if (shown.empty()) return "the library gave no reason";
    return "the library said " + quotedText(shown);
}

LintReport lintDocument(const std::string &file, const std::string &original, const std::string &held,
                        const ReadOutcome &outcome, const LibraryRun &run) {
    LintReport report;
    report.file = file;
    const AuthorReading reading = readAsAuthorMeant(original, held);
    // Filled in before the refusal test, so a report on a refused document still carries the
    // author's cues.
    report.intended = reading.cues;
    // A comparison needs both readings. If either is missing, the report gets a single "refused"
    // finding and no player cues.
    if (!outcome.sent || !outcome.read || !reading.parsed) {
        std::string why = outcome.sent ? refusal(outcome.messages) : "the library refused a piece of it";
        if (!reading.parsed) why += " (TinyXML: " + reading.error + ")";
        report.error = why;
        Finding finding;
        finding.kind = "refused";
        finding.message = "not converted: " + why;
        report.findings.push_back(finding);
        return report;
    }
    // Has to be set before run(), which takes both lists of cues from the report.
    report.player = playerCues(outcome.records);
    DocumentLint(reading, original, held, run, &report).run();
    return report;
}

}  // namespace subparse
