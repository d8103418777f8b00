// --lint: the difference between the player's reading of a document (the
// library's cues) and the author's (the timing model), as findings on the
// elements and attributes that cause it, each with a fix the library was
// seen to accept, or the reason the player cannot show the cue.
#ifndef QEB_TOOLS_LINT_LINT_H
#define QEB_TOOLS_LINT_LINT_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lint/agreement.h"
#include "lint/report.h"
#include "lint/values.h"
#include "model/author_reading.h"
#include "player/library_session.h"
#include "player/player_cue.h"
#include "rewrite/open_ends.h"

namespace subparse {

// original: the bytes as read; heldBytes: as the library held them
// (line-break tags rewritten); outcome: the library's read cycle on them at offset 0
// and time base 0 (its records are freed once read: pass it moved where
// it is not needed after). run reads fix and probe documents through the
// library. A fix closes a cue without an end as `ends` says.
LintReport lintDocument(const std::string &file, const std::string &original, const std::string &heldBytes,
                        ReadOutcome outcome, const LibraryRun &run, const OpenEnds &ends = OpenEnds());

// The report of a document that gave no cues to compare: `why` it was not
// converted, as its error and as its one refused finding.
LintReport refusedReport(const std::string &file, const std::string &why);

// Whether the player leaves out text the author meant to show: the document
// was not converted, or an intended cue's text is shown by no player cue
// (one for one, at any time, by any element), so a cue shown at other
// times or an extra cue is no loss.
bool playerLosesText(const LintReport &report);

}  // namespace subparse

#endif
