// Parts of the HTML page shared by its files: the ids that link findings
// and table rows to the drawing, and the drawing itself.
#ifndef QEB_TOOLS_PAGE_TIMELINE_H
#define QEB_TOOLS_PAGE_TIMELINE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "lint/report.h"
#include "page/cue_matches.h"
#include "page/page_out.h"

namespace subparse {

// Every id on the page starts with its document's prefix ("d0-", "d1-", ...).
std::string intendedCueId(const std::string &prefix, std::size_t index);
std::string playerCueId(const std::string &prefix, std::size_t index);
std::string laneId(const std::string &prefix, int32_t element);
std::string timelineId(const std::string &prefix);

// A clock time without a fraction of ".000": 00:01:05, 00:01:05.250.
std::string shortClockTime(int64_t ms);

// Cue id to the id of the first finding about it.
using FindingOfCue = std::map<std::string, std::string>;

// One document's time axis and its lanes, one per element that has a cue:
// the intended cues above the player's in each lane, each cue a finding is
// about linking back to that finding.
// Appended in place, in pieces: a long programme's drawing is many times
// its document.
void appendTimeline(const LintReport &report, const CueMatches &matches, const std::string &prefix,
                    const FindingOfCue &findingOfCue, PageOut *out);

}  // namespace subparse

#endif
