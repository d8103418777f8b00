// The rewrite of one document and its check: cues the library's clock
// times cannot hold are left out first; the rest are written, read back
// through the library and compared with what the author meant, and any cue
// the library would show otherwise is left out too, until all agree.
#include "rewrite/rewrite.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "model/interned.h"
#include "model/references.h"
#include "player/frame_clock.h"
#include "player/player_cue.h"
#include "player/refusal_reason.h"
#include "rewrite/written_document.h"
#include "text/clock.h"
#include "text/escape.h"
#include "text/utf8.h"

namespace subparse {
namespace {

// The name of each element the library numbers, as the notes give it,
// taken while the parse is held: a read-back may release it. A document
// has few distinct names, so each is held once.
class ElementNames {
public:
    explicit ElementNames(const AuthorReading &reading) {
        nameOfNumber_.reserve(reading.elementByNumber.size());
        for (std::size_t number = 0; number < reading.elementByNumber.size(); ++number) {
            const TiXmlElement *element = originalElement(reading, static_cast<int32_t>(number));
            nameOfNumber_.push_back(names_.add(element ? element->ValueStr() : kUnfound));
        }
    }
    std::string operator()(int32_t number) const {
        const bool known = number >= 0 && static_cast<std::size_t>(number) < nameOfNumber_.size();
        return known ? names_[nameOfNumber_[number]] : kUnfound;
    }

private:
    static constexpr const char *kUnfound = "p";
    Interned<std::string> names_;
    std::vector<uint32_t> nameOfNumber_;
};

// Why the library's clock times cannot carry the cue; empty when they can,
// with its frames set.
std::string whyNotWritable(const IntendedCue &cue, const OpenEnds &ends, CueToWrite *toWrite) {
    if (cue.beginMs < 0) return "it begins before 0";
    if (!cue.endMs && !whyNotClosed(ends, cue.beginMs).empty()) return whyNotClosed(ends, cue.beginMs);
    toWrite->cue = cue;
    toWrite->beginFrame = nearestLibraryFrame(cue.beginMs);
    toWrite->endFrame = cue.endMs ? nearestLibraryFrame(*cue.endMs) : openEndFrame(ends);
    if (toWrite->endFrame > kLastLibraryFrame) return "it ends past 99 hours, more than the library's clock times hold";
    if (toWrite->endFrame <= toWrite->beginFrame)
        return "it lasts less than a frame, and the library needs its end after its begin";
    if (playerTextOf(cue.text).empty()) return "it has no text the player could show";
    return "";
}

bool within(int64_t read, int64_t meant) { return std::llabs(read - meant) <= kShownToleranceMs; }

// The end meant, or for a cue without one the end written.
int64_t endMeant(const CueToWrite &written) {
    return written.cue.endMs ? *written.cue.endMs : libraryMsOfFrames(written.endFrame);
}

// Why the library's reading of a written cue is not the intended one.
std::string disagreement(const CueToWrite &written, const PlayerCue *read) {
    if (!read) return "the library shows no cue for it";
    if (read->text != playerTextOf(written.cue.text))
        return "the library would show its text as \"" + displayText(read->text, true) + "\"";
    if (!within(read->beginMs, written.cue.beginMs) || !within(read->endMs, endMeant(written)))
        return "the library would show it from " + clockTime(read->beginMs, '.') + " to " + clockTime(read->endMs, '.');
    return "";
}

// Line breaks become the player's one space anyway; anything more that
// the player's condensing changes is named.
void noteCondensed(const ElementNames &nameOf, const IntendedCue &cue, Rewrite *rewrite) {
    std::string withBreaksAsSpaces = asUtf8(cue.text);
    std::replace(withBreaksAsSpaces.begin(), withBreaksAsSpaces.end(), '\n', ' ');
    const std::string shown = playerTextOf(cue.text);
    if (shown != withBreaksAsSpaces) rewrite->condensed.push_back({cue, nameOf(cue.element), shown});
}

// What the written ps lose, by p and reason.
void noteNotCarried(const ElementNames &nameOf, const std::vector<LostAttribute> &lostByFlattening,
                    const std::vector<CueToWrite> &written, Rewrite *rewrite) {
    std::set<int32_t> paragraphs;
    for (const CueToWrite &cue : written) paragraphs.insert(cue.cue.element);
    for (const LostAttribute &lost : lostByFlattening) {
        if (!paragraphs.count(lost.paragraph)) continue;
        auto group = std::find_if(rewrite->notCarried.begin(), rewrite->notCarried.end(), [&](const NotCarried &group) {
            return group.paragraph == lost.paragraph && group.reason == lost.reason;
        });
        if (group == rewrite->notCarried.end())
            group = rewrite->notCarried.insert(rewrite->notCarried.end(),
                                               {lost.paragraph, nameOf(lost.paragraph), lost.reason, {}});
        group->attributes.push_back(lost);
    }
}

// The first cue the library read of each element a written cue is in,
// found by the element's number: the written document numbers its
// elements from 1 on, so a table by number holds them.
class FirstCueOfElement {
public:
    FirstCueOfElement(const std::vector<PlayerCue> &cues, const std::vector<int32_t> &wanted) {
        const int32_t highest = wanted.empty() ? -1 : std::max(-1, *std::max_element(wanted.begin(), wanted.end()));
        byElement_.assign(static_cast<std::size_t>(highest + 1), nullptr);
        for (const PlayerCue &cue : cues) {
            if (cue.element < 0 || cue.element > highest) continue;
            const PlayerCue *&first = byElement_[static_cast<std::size_t>(cue.element)];
            if (!first) first = &cue;
        }
    }
    const PlayerCue *of(int32_t element) const {
        const bool held = element >= 0 && static_cast<std::size_t>(element) < byElement_.size();
        return held ? byElement_[element] : nullptr;
    }

private:
    std::vector<const PlayerCue *> byElement_;
};

// The rewrite is UTF-8, so its refusal never needs a file name for an
// iconv command.
std::string whyRefused(const std::string &document) {
    const std::string reason = refusalReason(document, "-");
    return reason.empty() ? "the tool finds no cause in its markup" : reason;
}

}  // namespace

Rewrite rewriteAsAuthorMeant(const AuthorReading &reading, const ReadBack &readBack, const OpenEnds &ends,
                             const std::function<void()> &parsesNeeded,
                             const std::vector<LostAttribute> *knownLostByFlattening) {
    Rewrite rewrite;
    if (!reading.parsed) {
        rewrite.error = "not read as XML: " + reading.error;
        return rewrite;
    }
    if (!reading.document || !reading.document->RootElement()) {
        rewrite.error = "the document has no element";
        return rewrite;
    }
    // In time order, without a copy of every cue.
    std::vector<const IntendedCue *> ordered;
    ordered.reserve(reading.cues.size());
    for (const IntendedCue &cue : reading.cues) ordered.push_back(&cue);
    const auto inTimeOrder = [](const IntendedCue *a, const IntendedCue *b) {
        return a->beginMs != b->beginMs ? a->beginMs < b->beginMs : a->element < b->element;
    };
    // A reading's cues come in that order already.
    if (!std::is_sorted(ordered.begin(), ordered.end(), inTimeOrder))
        std::stable_sort(ordered.begin(), ordered.end(), inTimeOrder);
    std::vector<CueToWrite> toWrite;
    toWrite.reserve(ordered.size());
    // Each look at the parses asks for them first: a read-back may have
    // released them.
    const auto ensureParses = [&] {
        if (parsesNeeded) parsesNeeded();
    };
    const ElementNames nameOf(reading);
    const auto leaveOut = [&](const IntendedCue &cue, const std::string &reason) {
        rewrite.leftOut.push_back({cue, nameOf(cue.element), reason});
    };
    for (const IntendedCue *cue : ordered) {
        CueToWrite candidate;
        const std::string reason = whyNotWritable(*cue, ends, &candidate);
        if (reason.empty()) toWrite.push_back(std::move(candidate));
        else leaveOut(*cue, reason);
    }
    // What the ps lose is the same in every round: worked out once.
    std::vector<LostAttribute> ownLostByFlattening;
    if (!knownLostByFlattening) ownLostByFlattening = attributesLostByFlattening(reading);
    const std::vector<LostAttribute> &lostByFlattening = knownLostByFlattening ? *knownLostByFlattening
                                                                               : ownLostByFlattening;
    // Each round leaves out at least one cue or ends, so this ends.
    for (;;) {
        ensureParses();
        WrittenDocument written = writtenDocument(reading, lostByFlattening, toWrite);
        std::optional<std::vector<PlayerCue>> read = readBack(written.bytes);
        if (!read) {
            rewrite.error = "the library refused the rewritten document: " + whyRefused(written.bytes);
            return rewrite;
        }
        const FirstCueOfElement readByElement(*read, written.elementOfCue);
        std::vector<CueToWrite> agreeing;
        agreeing.reserve(toWrite.size());
        for (std::size_t i = 0; i < toWrite.size(); ++i) {
            const std::string reason = disagreement(toWrite[i], readByElement.of(written.elementOfCue[i]));
            if (reason.empty()) agreeing.push_back(std::move(toWrite[i]));
            else leaveOut(toWrite[i].cue, reason);
        }
        if (agreeing.size() == toWrite.size()) {
            rewrite.written = true;
            rewrite.document = std::move(written.bytes);
            rewrite.readBack = std::move(*read);
            for (const CueToWrite &cue : agreeing) noteCondensed(nameOf, cue.cue, &rewrite);
            noteNotCarried(nameOf, lostByFlattening, agreeing, &rewrite);
            break;
        }
        toWrite = std::move(agreeing);
    }
    std::stable_sort(rewrite.leftOut.begin(), rewrite.leftOut.end(), [](const LeftOutCue &a, const LeftOutCue &b) {
        return a.cue.beginMs != b.cue.beginMs ? a.cue.beginMs < b.cue.beginMs : a.cue.element < b.cue.element;
    });
    return rewrite;
}

Rewrite rewriteReleasingParses(RewriteReading *read, const ReadBack &readBack, const OpenEnds &ends) {
    AuthorReading &reading = read->author;
    const ReadBack releasing = [&](const std::string &document) {
        releaseParses(&reading);
        return readBack(document);
    };
    // The reading was made of the bytes with references read as characters.
    const auto parsesNeeded = [&] {
        if (!reading.document) parseOriginalAgain(referencesAsCharacters(read->bytes), &reading);
    };
    return rewriteAsAuthorMeant(reading, releasing, ends, parsesNeeded);
}

}  // namespace subparse
