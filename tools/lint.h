// --lint: what a player will not get from a document, and why. Built from
// the library's results (cues, pairs, messages) and, for the timing the
// library consumes, the tool's own read of the same bytes with TinyXML.
#ifndef QEB_TOOLS_LINT_H
#define QEB_TOOLS_LINT_H

#include <functional>
#include <string>
#include <vector>

#include "cue_records.h"

namespace subparse {

// Runs a small document through the library and returns what it printed.
using Probe = std::function<std::string(const std::string &document)>;

// Why the library misreads a TTML time expression it is given as a begin
// or end, in plain words; empty when it reads the value as TTML means it.
std::string timeValueProblem(const std::string &value);

// What the library printed for a refusal, as one quoted line ("the library
// said ..."), or that it gave no reason.
std::string refusal(const std::string &messages);

// One line per finding, "element N <name>: ...", in element order.
// heldText is the document as the library held it (line-break tags already
// rewritten), so elements are numbered as the library numbered them. Each
// element whose text got no cue is run alone through `probe` to show the
// library's own refusal.
std::vector<std::string> lintFindings(const std::string &heldText, const Document &records, const Probe &probe);

}  // namespace subparse

#endif
