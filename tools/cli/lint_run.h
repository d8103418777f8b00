// --lint over the files of one run: a report per file, written as text
// lines, as JSON, or counted for --summary.
#ifndef QEB_TOOLS_CLI_LINT_RUN_H
#define QEB_TOOLS_CLI_LINT_RUN_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "output/lint_output.h"
#include "player/library_session.h"
#include "rewrite/open_ends.h"

namespace subparse {

// Html: the reports kept and drawn as one page by the footer; Summary and
// SummaryJson: counted, and written by the footer.
enum class LintOutputKind { Text, Json, Summary, SummaryJson, Html };

// The report of a file that gave no document (unreadable, empty, refused),
// with the tool's words for why and what the library printed, if anything.
LintReport notConvertedReport(const std::string &name, const std::string &problem, const std::string &libraryMessages);

class LintRun {
public:
    // session must have been opened with offset 0; documents are read at
    // time base 0, so both readings share one time line.
    // session: null where the reports are made elsewhere (in workers).
    // Fixes close a cue without an end as `ends` says.
    LintRun(LibrarySession *session, LintOutputKind kind, const OpenEnds &ends = OpenEnds());

    std::string header() const;
    // One document's report, which depends on no other document (so it may
    // be made in a worker). original: the bytes as read; held and outcome:
    // runDocument's.
    LintReport report(const std::string &name, const std::string &original, const std::string &heldBytes,
                      ReadOutcome outcome);
    // The report's part of the output, in the order of the files.
    std::string written(LintReport report);
    // Handed to write in pieces: the page of a long programme is many
    // times its document.
    void footer(const std::function<void(const std::string &piece)> &write);

private:
    LibrarySession *session_;
    LintOutputKind kind_;
    OpenEnds ends_;
    LintJson json_;
    LintSummary summary_;
    std::vector<LintReport> reports_;
};

}  // namespace subparse

#endif
