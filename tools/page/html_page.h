// --format html: one self-contained page (inline CSS, inline SVG, a few
// lines of script for zooming) that draws, per document, the author's and
// the player's cues on one time axis, lists the findings with links to the
// cues they are about, and tabulates the cues. Built only from lint reports,
// so the page and --lint --format json always agree.
#ifndef QEB_TOOLS_PAGE_HTML_PAGE_H
#define QEB_TOOLS_PAGE_HTML_PAGE_H

#include <cstddef>
#include <string>
#include <vector>

#include "lint/report.h"
#include "page/page_out.h"

namespace subparse {

// The page handed to sink in pieces, in order, as it is made.
void writeHtmlPage(const std::vector<LintReport> &reports, const PageSink &sink);
// The same page whole.
std::string htmlPage(const std::vector<LintReport> &reports);

}  // namespace subparse

#endif
