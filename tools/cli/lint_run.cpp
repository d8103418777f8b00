#include "cli/lint_run.h"

#include <exception>
#include <limits>
#include <utility>

#include "lint/library_said.h"
#include "lint/lint.h"
#include "page/html_page.h"

namespace subparse {
LintReport notConvertedReport(const std::string &name, const std::string &problem, const std::string &libraryMessages) {
    return refusedReport(name, problem + (libraryMessages.empty() ? "" : " (" + librarySaid(libraryMessages) + ")"));
}

LintRun::LintRun(LibrarySession *session, LintOutputKind kind, const OpenEnds &ends)
    : session_(session), kind_(kind), ends_(ends) {}

std::string LintRun::header() const { return kind_ == LintOutputKind::Json ? json_.header() : std::string(); }

LintReport LintRun::report(const std::string &name, const std::string &original, const std::string &heldBytes,
                           ReadOutcome outcome) {
    const LibraryRun run = [this](std::string &bytes) {
        return session_->runDocument(bytes, std::numeric_limits<uint32_t>::max(), 0, false);
    };
    LintReport report;
    try {
        report = lintDocument(name, original, heldBytes, std::move(outcome), run, ends_);
    } catch (const std::exception &failure) {
        // A fault in the tool's own reading must not end the run: the
        // file is reported as not read, and the other files go through.
        report = notConvertedReport(name, std::string("the tool could not read it: ") + failure.what(), "");
    }
    return report;
}

std::string LintRun::written(LintReport report) {
    switch (kind_) {
    case LintOutputKind::Text:
        return lintText(report);
    case LintOutputKind::Json:
        return json_.document(report);
    case LintOutputKind::Summary:
    case LintOutputKind::SummaryJson:
        summary_.add(report);
        return "";
    case LintOutputKind::Html:
        reports_.push_back(std::move(report));
        return "";
    }
    return "";
}

void LintRun::footer(const std::function<void(const std::string &piece)> &write) {
    if (kind_ == LintOutputKind::Json) write(json_.footer());
    if (kind_ == LintOutputKind::Summary) write(summary_.text());
    if (kind_ == LintOutputKind::SummaryJson) write(summary_.json());
    if (kind_ == LintOutputKind::Html) writeHtmlPage(reports_, write);
}

}  // namespace subparse
