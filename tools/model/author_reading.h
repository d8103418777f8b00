// The author's reading of a TTML document: what a presentation following
// the W3C TTML timing, region and styling rules shows, as a list of cues.
// It is the second reading beside the library's own (the player's); lint,
// the TTML rewrite and the HTML page are built on the difference of the two.
#ifndef QEB_TOOLS_MODEL_AUTHOR_READING_H
#define QEB_TOOLS_MODEL_AUTHOR_READING_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/reading_records.h"
#include "player/xml_read.h"

class TiXmlDocument;
class TiXmlElement;

namespace subparse {

struct AuthorReading {
    bool parsed = false;  // false: TinyXML refused the bytes, or they nest too deep to read
    std::string error;    // TinyXML's description (or the depth) when !parsed

    // The original bytes as parsed by the tool's TinyXML (white space
    // condensing as the library has it), kept so callers can look at the
    // element a cue or finding names.
    std::shared_ptr<TiXmlDocument> document;
    // elementByNumber[n] is the element the library numbers n (index 0 is
    // null). A <br/> the library's input buffer turned into white space has
    // no number and is absent here.
    std::vector<const TiXmlElement *> elementByNumber;
    // The held text as the tool's TinyXML reads it (condensing as the
    // library has it) and heldByNumber[n] its element the library numbers
    // n: the elements the library itself saw, <br/> rewrites included.
    // Null when the caller asked for no held parse.
    std::shared_ptr<TiXmlDocument> heldDocument;
    std::vector<const TiXmlElement *> heldByNumber;

    // The library's number of each element of the original's parse, in
    // the library's order (0: a <br/> it turned into white space), and the
    // nesting bound the parses were made under: enough to parse again and
    // find the same elements once the parses above are released.
    std::vector<int32_t> originalNumbers;
    std::size_t nestingBound = kLibraryNestingBound;

    // Sorted by begin, then element.
    std::vector<IntendedCue> cues;
    std::vector<NotModelled> notModelled;

    // In element order. Elements the library does not number are absent.
    std::vector<ElementInterval> intervals;
    std::vector<NotShown> notShown;
};

// original: the document's bytes as the file holds them.
// heldBytes: the same document as the library held it after its input buffer
//       rewrote line-break tags (LibrarySession::runDocument leaves it in
//       its `bytes` argument); it only decides the element numbering.
// nestingBound: the deepest nesting read (deeper documents are not); more
// than the library's bound only where the caller's stack is known to hold
// the recursive parse and walks that deep.
// kept: which parses the reading keeps for its callers (the rewrite needs
// no held one, and each tree costs several times the document).
enum class KeptParses { OriginalAndHeld, OriginalOnly };
AuthorReading readAsAuthorMeant(const std::string &original, const std::string &heldBytes,
                                std::size_t nestingBound = kLibraryNestingBound,
                                KeptParses kept = KeptParses::OriginalAndHeld);

// The element the library numbers `number` in the original's parse, or in
// the held one; null for none (and once the parses are released).
const TiXmlElement *originalElement(const AuthorReading &reading, int32_t number);
const TiXmlElement *heldElement(const AuthorReading &reading, int32_t number);

// Frees the parses (document, heldDocument and their element tables);
// the rest of the reading stays. Each tree costs several times the
// document: a caller about to run the library again releases them first.
void releaseParses(AuthorReading *reading);

// Parses `original` (the bytes the reading was made of) again into
// document and elementByNumber, after releaseParses.
void parseOriginalAgain(const std::string &original, AuthorReading *reading);

// What one begin, end or dur value means in milliseconds, under the ttp
// parameters of `root` (the tt element; null for the defaults), counted
// from the time it is relative to. Empty when the model reads no time in
// it. Read leniently where the meaning is plain (0:0:1:0, 16.050).
std::optional<int64_t> intendedTimeMs(const std::string &value, const TiXmlElement *root);

}  // namespace subparse

#endif
