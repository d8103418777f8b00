// Why the library refused a document, from the tool's own read of the same
// bytes (a scan of the markup, then TinyXML, as the library reads it): the
// library itself only says "prase xml file error!" or that it found no root.
#ifndef QEB_TOOLS_PLAYER_REFUSAL_REASON_H
#define QEB_TOOLS_PLAYER_REFUSAL_REASON_H

#include <cstddef>
#include <string>

#include "player/library_session.h"

namespace subparse {

// A document in UTF-16 or UTF-32, told by its byte order mark or by the
// NUL bytes its ASCII markup has in such an encoding.
struct WideEncoding {
    std::string shown;      // as the reason names it
    std::string iconvName;  // as iconv -f takes it
};
// False for 8-bit text.
bool wideEncodingOf(const std::string &bytes, WideEncoding *encoding);

// "elements nest N deep, and the library reads none nested more than M
// deep": the words for a document too deep for the library.
std::string nestingReason(const std::string &bytes);

// The reason in plain words, or empty when the tool finds none. bytes are
// the file as read (before the library rewrote its line-break tags, so
// line numbers are the file's); fileName is as given on the command line
// ("-" for standard input), for the iconv command a UTF-16 or UTF-32 file
// needs.
std::string refusalReason(const std::string &bytes, const std::string &fileName);

// The one wording of every mode for a document the library did not read:
// the piece it refused, or that it refused the document and why (from
// refusalReason on bytes, the file as read).
std::string notReadProblem(const ReadOutcome &outcome, const std::string &bytes, const std::string &fileName);

}  // namespace subparse

#endif
