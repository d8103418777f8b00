// The difference of the two readings, element by element: the intended cues
// of a paragraph against the library's cues of the same element. Where they
// differ, causes.h finds why; the fixes of all elements are then tried
// together on a copy of the document, and kept only where the library then
// shows the cue.
#include "lint/lint.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "lint/agreement.h"
#include "lint/causes.h"
#include "lint/edit.h"
#include "lint/library_said.h"
#include "model/names.h"
#include "player/frame_clock.h"
#include "player/player_cue.h"
#include "player/shown_text.h"
#include "rewrite/rewrite.h"
#include "text/clock.h"
#include "text/escape.h"
#include "text/quote.h"

namespace subparse {
namespace {

constexpr int kVerificationRounds = 3;

// Per paragraph, the attributes of its spans that --format ttml cannot
// carry, as the rewrite's comment at that p names them:
// tts:color="red" on <span> element 7, ... The p's own that the library
// reads as times are left to time-word-in-name, where they change a time.
std::map<int32_t, std::string> spanAttributesLost(const std::vector<LostAttribute> &lostByFlattening) {
    std::map<int32_t, std::string> lost;
    for (const LostAttribute &attribute : lostByFlattening) {
        if (attribute.holder == attribute.paragraph) continue;
        std::string &names = lost[attribute.paragraph];
        names += (names.empty() ? "" : ", ") + attributeText(attribute.name, attribute.value) + " on <" +
                 displayText(attribute.holderName, false) + "> element " + std::to_string(attribute.holder);
    }
    return lost;
}

// The indices of the cues by element, each element's in their order.
template <typename Cue>
std::vector<std::size_t> inElementOrder(const std::vector<Cue> &cues) {
    std::vector<std::size_t> order(cues.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cues[a].element < cues[b].element; });
    return order;
}

// The element of the cue at `at` in `order`; past the end, one above all.
template <typename Cue>
int64_t elementAt(const std::vector<Cue> &cues, const std::vector<std::size_t> &order, std::size_t at) {
    return at < order.size() ? cues[order[at]].element : std::numeric_limits<int64_t>::max();
}

class DocumentLint {
public:
    DocumentLint(AuthorReading *reading, const std::string &original, const std::string &heldBytes,
                 const LibraryRun &run, const OpenEnds &ends, LintReport *report)
        : reading_(*reading), original_(original), heldBytes_(heldBytes), run_(run), ends_(ends), report_(report) {}

    void run() {
        // Element by element, each element's cues copied only while it is
        // compared, and kept only where the readings differ.
        const std::vector<std::size_t> intendedOrder = inElementOrder(reading_.cues);
        const std::vector<std::size_t> playerOrder = inElementOrder(report_->player);
        std::map<int32_t, ElementReadings> byElement;
        std::vector<ElementReadings *> differing;
        std::size_t nextIntended = 0;
        std::size_t nextPlayer = 0;
        while (nextIntended < intendedOrder.size() || nextPlayer < playerOrder.size()) {
            ElementReadings readings;
            readings.element = static_cast<int32_t>(std::min(elementAt(reading_.cues, intendedOrder, nextIntended),
                                                             elementAt(report_->player, playerOrder, nextPlayer)));
            for (; elementAt(reading_.cues, intendedOrder, nextIntended) == readings.element; ++nextIntended)
                readings.intended.push_back(reading_.cues[intendedOrder[nextIntended]]);
            for (; elementAt(report_->player, playerOrder, nextPlayer) == readings.element; ++nextPlayer)
                readings.player.push_back(report_->player[playerOrder[nextPlayer]]);
            if (readingsAgree(readings.intended, readings.player, kAgreementMs)) continue;
            // Made for the first element that differs: most documents have
            // none, and the causes' tables cover every element.
            if (!causes_) causes_.emplace(reading_, heldBytes_, run_, ends_);
            ElementReadings &kept = byElement.emplace(readings.element, std::move(readings)).first->second;
            causes_->analyse(&kept);
            differing.push_back(&kept);
        }
        if (!differing.empty()) {
            lostByFlattening_ = attributesLostByFlattening(reading_);
            spanAttributesLost_ = spanAttributesLost(lostByFlattening_);
        }
        for (const NotModelled &gap : reading_.notModelled) notModelled(gap);
        // The parses and the causes' tables of them are done with: freed
        // before the library reads the fixed documents.
        rememberHeldNames(differing);
        causes_.reset();
        releaseParses(&reading_);
        verify(differing);
        const std::set<int32_t> carried = carriedByRewrite(differing);
        for (ElementReadings *readings : differing) finish(readings, carried.count(readings->element) != 0);
        std::stable_sort(report_->findings.begin(), report_->findings.end(),
                         [](const Finding &a, const Finding &b) { return a.element < b.element; });
    }

private:
    // Only a time base is the player's to misread; the model's other notes
    // (animation, conditions) are about the model, not about the player.
    void notModelled(const NotModelled &gap) {
        const std::string parameter = localName(gap.attribute);
        if (parameter != "timeBase" && parameter != "dropMode") return;
        Finding finding;
        finding.element = gap.element;
        if (const TiXmlElement *element = heldElement(reading_, gap.element)) finding.elementName = element->Value();
        finding.kind = FindingKind::UnsupportedTimeBase;
        finding.attribute = gap.attribute;
        finding.value = gap.value;
        finding.message = attributeText(gap.attribute, gap.value) + ": " + gap.reason +
                          "; the player reads every time as media time";
        report_->findings.push_back(finding);
    }

    // Tries every differing element's fixes on one copy of the document; an
    // element whose cue the library then still does not show loses its fixes, and the rest
    // are tried again without them, a few rounds at most (each is a run of
    // the whole document): fixes not yet seen to work together are dropped.
    void verify(const std::vector<ElementReadings *> &elements) {
        std::vector<ElementReadings *> candidates;
        for (ElementReadings *readings : elements) {
            const bool everyFindingFixed = !readings->findings.empty() &&
                                           std::all_of(readings->findings.begin(), readings->findings.end(),
                                                       [](const Finding &f) { return !f.edits.empty(); });
            if (!everyFindingFixed && readings->unfixable.empty())
                readings->unfixable = "no edit of its attributes shows it";
            if (readings->unfixable.empty() && splitIntoSeveral(*readings)) {
                readings->unfixable =
                    "its displayed text changes, or it is shown in several intervals, while the player "
                    "shows one cue per element";
            }
            if (readings->unfixable.empty()) candidates.push_back(readings);
        }
        bool together = false;
        for (int round = 0; round < kVerificationRounds && !together && !candidates.empty(); ++round) {
            std::vector<Edit> edits;
            for (const ElementReadings *readings : candidates) {
                for (const Finding &f : readings->findings) edits.insert(edits.end(), f.edits.begin(), f.edits.end());
            }
            EditedDocument edited = applyEdits(reading_, original_, edits);
            const ReadOutcome outcome = run_(edited.bytes);
            const CuesByElement fixedCues = byElement(outcome.read ? playerCues(outcome.records)
                                                                   : std::vector<PlayerCue>());
            std::vector<ElementReadings *> kept;
            for (ElementReadings *readings : candidates) {
                if (shownAfterFix(*readings, edited, fixedCues)) {
                    kept.push_back(readings);
                } else {
                    readings->unfixable = "with the fix the library " + shownInstead(*readings, edited, fixedCues);
                }
            }
            together = kept.size() == candidates.size();
            candidates = kept;
        }
        if (together) return;
        for (ElementReadings *readings : candidates)
            readings->unfixable = "its fix was not seen to work beside the others";
    }

    // The fixed document's cues by element, so that each element finds its
    // own without a pass over all of them.
    using CuesByElement = std::map<int32_t, std::vector<PlayerCue>>;
    static CuesByElement byElement(std::vector<PlayerCue> cues) {
        CuesByElement grouped;
        for (PlayerCue &cue : cues) grouped[cue.element].push_back(std::move(cue));
        return grouped;
    }

    // The element's cues in the fixed document, under the element's number
    // in the original (line-break tags written as <br/> lose theirs).
    static std::vector<PlayerCue> cuesAfterFix(const ElementReadings &readings, const EditedDocument &edited,
                                               const CuesByElement &fixed) {
        const int32_t number = static_cast<std::size_t>(readings.element) < edited.numberAfter.size()
                                   ? edited.numberAfter[readings.element]
                                   : 0;
        const auto found = number != 0 ? fixed.find(number) : fixed.end();
        std::vector<PlayerCue> mine;
        if (found == fixed.end()) return mine;
        mine = found->second;
        for (PlayerCue &cue : mine) cue.element = readings.element;
        return mine;
    }

    // A cue without an end as a fix or the rewrite closes it.
    IntendedCue closed(IntendedCue cue) const {
        if (!cue.endMs) cue.endMs = openEndMs(ends_);
        return cue;
    }

    bool shownAfterFix(const ElementReadings &readings, const EditedDocument &edited,
                       const CuesByElement &fixed) const {
        std::vector<IntendedCue> intended;
        for (const IntendedCue &cue : readings.intended) intended.push_back(closed(cue));
        return readingsAgree(intended, cuesAfterFix(readings, edited, fixed), kShownToleranceMs);
    }

    // What the library showed of the element in the fixed document.
    static std::string shownInstead(const ElementReadings &readings, const EditedDocument &edited,
                                    const CuesByElement &fixed) {
        const std::vector<PlayerCue> mine = cuesAfterFix(readings, edited, fixed);
        if (mine.empty())
            return "shows no cue for it (its times are closer than the player's 1/30 s frames, or refused)";
        return "shows " + quotedText(mine[0].text, kShownTextBytes) + " from " + clockTime(mine[0].beginMs, '.') +
               " to " + clockTime(mine[0].endMs, '.');
    }

    static bool splitIntoSeveral(const ElementReadings &readings) { return readings.intended.size() > 1; }

    // The differing elements that no edit fixes and whose every intended
    // cue the rewrite's output shows, read back through the library: the
    // rewrite writes each cue as a p of its own with its text in one piece.
    // It renumbers the elements, so its cues are matched one for one by
    // lint's rule but whatever their element, each intended cue of the
    // document in turn.
    std::set<int32_t> carriedByRewrite(const std::vector<ElementReadings *> &differing) const {
        std::set<int32_t> carried;
        const bool wanted = std::any_of(differing.begin(), differing.end(), [](const ElementReadings *readings) {
            return !readings->unfixable.empty() && !readings->intended.empty();
        });
        if (!wanted) return carried;
        // The parse is released while the library reads each written
        // document, and made again only where the rewrite looks at it
        // after: the two at once would cost more than all the rest of lint.
        const ReadBack throughLibrary = readBackThrough(run_);
        const ReadBack readBack = [&](const std::string &document) {
            releaseParses(&reading_);
            return throughLibrary(document);
        };
        const auto parsesNeeded = [&] {
            if (!reading_.document) parseOriginalAgain(original_, &reading_);
        };
        parsesNeeded();
        const Rewrite rewrite = rewriteAsAuthorMeant(reading_, readBack, ends_, parsesNeeded, &lostByFlattening_);
        releaseParses(&reading_);
        if (!rewrite.written) return carried;
        // The rewrite's own check read its document: the same bytes again
        // would read the same.
        std::vector<IntendedCue> intended;
        intended.reserve(reading_.cues.size());
        for (const IntendedCue &cue : reading_.cues) intended.push_back(closed(cue));
        const std::vector<std::size_t> showing = playerCuesShowingTextAsMeant(intended, rewrite.readBack,
                                                                              kShownToleranceMs);
        std::map<int32_t, bool> everyCueShown;
        for (std::size_t i = 0; i < intended.size(); ++i) {
            const auto known = everyCueShown.find(intended[i].element);
            everyCueShown[intended[i].element] = (known == everyCueShown.end() || known->second) &&
                                                 showing[i] != kNotShownAsMeant;
        }
        for (const ElementReadings *readings : differing) {
            const auto known = everyCueShown.find(readings->element);
            if (!readings->unfixable.empty() && known != everyCueShown.end() && known->second) {
                carried.insert(readings->element);
            }
        }
        return carried;
    }

    // What --format ttml does for an element whose cues it carries.
    static std::string rewriteFixText(std::size_t cues) {
        if (cues == 1) return "--format ttml, which writes it as a p of its own with its text in one piece";
        return "--format ttml, which writes its " + std::to_string(cues) +
               " cues as a p each, each with its text in one piece";
    }

    // The names finish and fixText give the elements, as the library held
    // them: each differing element and each element an edit is on.
    void rememberHeldNames(const std::vector<ElementReadings *> &differing) {
        const auto remember = [this](int32_t number) {
            if (const TiXmlElement *element = heldElement(reading_, number))
                heldNames_.emplace(number, displayText(element->Value(), false));
        };
        for (const ElementReadings *readings : differing) {
            remember(readings->element);
            for (const Finding &f : readings->findings) {
                for (const Edit &edit : f.edits) remember(edit.element);
            }
        }
    }

    // The held element's name as displayText gives it; null for none.
    const std::string *heldName(int32_t number) const {
        const auto found = heldNames_.find(number);
        return found != heldNames_.end() ? &found->second : nullptr;
    }

    void finish(ElementReadings *readings, bool carriedByRewrite) {
        const std::string *held = heldName(readings->element);
        const std::string name = held != nullptr ? *held : std::string();
        for (Finding &f : readings->findings) {
            f.elementName = name;
            if (readings->unfixable.empty() && !f.edits.empty()) {
                f.fix = fixText(f.edits);
            } else if (carriedByRewrite) {
                f.edits.clear();
                f.message += "; no edit of its attributes can show it: " + readings->unfixable;
                f.fix = rewriteFixText(readings->intended.size());
                f.fixIsRewrite = true;
            } else {
                f.edits.clear();
                f.message += "; the player cannot show it: " + readings->unfixable;
            }
            if (f.kind == FindingKind::TextNotShown) f.message += rewriteNote(readings->element);
            report_->findings.push_back(f);
        }
    }

    // Where the player loses a paragraph's span text, the rewrite gets the
    // text to it but not the spans' own attributes: say which.
    std::string rewriteNote(int32_t paragraph) const {
        const auto lost = spanAttributesLost_.find(paragraph);
        if (lost == spanAttributesLost_.end()) return "";
        return "; --format ttml, which writes the text in one piece, cannot carry span attributes: " + lost->second;
    }

    // The edits in words, one element's edits together:
    // remove begin and remove end on element 7 <span>.
    std::string fixText(const std::vector<Edit> &edits) const {
        std::string fix;
        for (std::size_t i = 0; i < edits.size(); ++i) {
            const Edit &edit = edits[i];
            fix += (i == 0 ? "" : " and ") + editText(edit);
            const bool lastOnElement = i + 1 == edits.size() || edits[i + 1].element != edit.element;
            if (lastOnElement && edit.action != Edit::Action::DeclareUtf8) {
                const std::string *target = heldName(edit.element);
                fix += " on element " + std::to_string(edit.element) +
                       (target != nullptr ? " <" + *target + ">" : std::string());
            }
        }
        return fix;
    }

    AuthorReading &reading_;
    const std::string &original_;
    const std::string &heldBytes_;
    const LibraryRun &run_;
    const OpenEnds ends_;
    LintReport *report_;
    std::optional<Causes> causes_;  // while the parses are held
    // What the rewrite loses of the ps, worked out once for lint's names
    // and the rewrite's check; empty where no element differs.
    std::vector<LostAttribute> lostByFlattening_;
    std::map<int32_t, std::string> spanAttributesLost_;  // of the differing elements' ps
    std::map<int32_t, std::string> heldNames_;
};

}  // namespace

bool playerLosesText(const LintReport &report) {
    if (report.error) return true;
    std::multiset<std::string> shown;
    for (const PlayerCue &cue : report.player) shown.insert(cue.text);
    for (const IntendedCue &cue : report.intended) {
        const std::string text = textAsPlayerShows(cue.text);
        if (text.empty()) continue;
        const auto found = shown.find(text);
        if (found == shown.end()) return true;
        shown.erase(found);
    }
    return false;
}

LintReport refusedReport(const std::string &file, const std::string &why) {
    LintReport report;
    report.file = file;
    report.error = why;
    Finding finding;
    finding.kind = FindingKind::Refused;
    finding.message = "not converted: " + why;
    report.findings.push_back(finding);
    return report;
}

LintReport lintDocument(const std::string &file, const std::string &original, const std::string &heldBytes,
                        ReadOutcome outcome, const LibraryRun &run, const OpenEnds &ends) {
    LintReport report;
    report.file = file;
    AuthorReading reading = readAsAuthorMeant(original, heldBytes);
    if (!outcome.sent || !outcome.read || !reading.parsed) {
        std::string why;
        if (!outcome.sent) {
            why = "the library refused a piece of it: " + librarySaid(outcome.messages);
        } else if (!outcome.read) {
            why = librarySaid(outcome.messages);
        } else {
            why = "the library converted it, but the tool cannot read it";
        }
        if (!reading.parsed) why += " (" + reading.error + ")";
        LintReport refused = refusedReport(file, why);
        refused.intended = std::move(reading.cues);
        return refused;
    }
    report.player = playerCues(outcome.records);
    outcome.records = Document();
    DocumentLint(&reading, original, heldBytes, run, ends, &report).run();
    // The intended cues are the reading's: moved, not copied, once lint is done with the reading.
    report.intended = std::move(reading.cues);
    return report;
}

}  // namespace subparse
