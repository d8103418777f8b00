// What the three kinds of causes (text, time, extra cue) share: one
// element's share of both readings, the document in both parses (the held
// bytes as the library read them, the original that edits apply to) and
// the numbering that ties them together.
#ifndef QEB_TOOLS_LINT_CAUSE_CONTEXT_H
#define QEB_TOOLS_LINT_CAUSE_CONTEXT_H

#include <cstdint>
#include <string>
#include <vector>

#include "lint/report.h"
#include "lint/values.h"
#include "model/author_reading.h"
#include "model/content.h"
#include "player/player_cue.h"
#include "player/shown_text.h"
#include "rewrite/open_ends.h"

class TiXmlElement;

namespace subparse {

// One element's cues in both readings, and what lint found about them.
struct ElementReadings {
    int32_t element = 0;
    std::vector<IntendedCue> intended;
    std::vector<PlayerCue> player;
    std::vector<Finding> findings;
    std::string unfixable;  // why the player cannot show it; empty while a fix may work
};

class CauseContext {
public:
    // heldBytes: the bytes as the library held them; run reads probe
    // documents. Both, and reading, must outlive the context. A fix closes
    // a cue without an end as `ends` says.
    CauseContext(const AuthorReading &reading, const std::string &heldBytes, const LibraryRun &run,
                 const OpenEnds &ends);
    CauseContext(const CauseContext &) = delete;
    CauseContext &operator=(const CauseContext &) = delete;

    const AuthorReading &reading() const { return reading_; }
    const std::string &heldBytes() const { return heldBytes_; }
    const LibraryRun &run() const { return run_; }
    const OpenEnds &openEnds() const { return ends_; }

    // The library's element `number` as it held it, or in the original
    // bytes; null if none.
    const TiXmlElement *heldElement(int32_t number) const;
    const TiXmlElement *originalElement(int32_t number) const;
    // The library's number of an element of the held parse; 0 if none.
    int32_t numberOfHeld(const TiXmlElement &element) const;
    // Either parse's element, as "<div> element 3".
    std::string named(const TiXmlElement &element) const;

    // Adds a finding on the element to its findings.
    static Finding &addFinding(ElementReadings *readings, FindingKind kind, const std::string &message);

private:
    const AuthorReading &reading_;
    const std::string &heldBytes_;
    const LibraryRun &run_;
    const OpenEnds ends_;
    ElementNumbers numberOfHeld_;
    ElementNumbers numberOfOriginal_;
};

// The element's parent element; null at the root.
const TiXmlElement *parentElement(const TiXmlElement &element);

}  // namespace subparse

#endif
