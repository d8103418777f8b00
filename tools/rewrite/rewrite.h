// --format ttml: a document rewritten so the library reads it as its author
// meant. Every intended cue becomes its own <p> with clock times at 30
// frames a second and one text node, the shape the library reads; the rest
// of what the player uses (the p's own attributes, the tt element, the head)
// is carried over. The rewrite is checked by reading it back through the
// library; a cue it cannot make the player show is left out, with a reason.
#ifndef QEB_TOOLS_REWRITE_REWRITE_H
#define QEB_TOOLS_REWRITE_REWRITE_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/author_reading.h"
#include "player/library_session.h"
#include "player/player_cue.h"
#include "player/xml_read.h"
#include "rewrite/open_ends.h"
#include "rewrite/written_document.h"

namespace subparse {

// What the library shows for an intended text as the rewrite writes it
// (UTF-8, line breaks as <br/>): white space condensed, a break a space.
std::string playerTextOf(const std::string &intendedText);

struct LeftOutCue {
    IntendedCue cue;
    std::string elementName;  // the p's name as written in the original
    std::string reason;       // plain words, e.g. "it begins before 0"
};

// A cue written with its white space as the player shows it, where that
// differs from the author's text by more than a line break's one space.
struct CondensedCue {
    IntendedCue cue;
    std::string elementName;
    std::string shownText;
};

// The attributes a written p does not carry, for one reason.
struct NotCarried {
    int32_t paragraph = 0;
    std::string elementName;  // the p's name as written in the original
    std::string reason;
    std::vector<LostAttribute> attributes;
};

struct Rewrite {
    bool written = false;  // false: nothing to write, `error` says why
    std::string error;
    std::string document;             // UTF-8 bytes
    std::vector<PlayerCue> readBack;  // the library's cues of `document`, as its check read them
    std::vector<LeftOutCue> leftOut;
    std::vector<CondensedCue> condensed;
    std::vector<NotCarried> notCarried;  // per written p and reason, in element order
};

// Runs a document through the library with no offset and no time base and
// gives its cues, or nothing when the library refuses the document. It
// may release the reading's parses meanwhile (see rewriteAsAuthorMeant).
using ReadBack = std::function<std::optional<std::vector<PlayerCue>>(const std::string &document)>;

// Through a session the caller opened with offset 0.
ReadBack libraryReadBack(LibrarySession &session);
// Through run, which reads a whole document through the library as
// libraryReadBack does (one piece, offset 0, time base 0).
ReadBack readBackThrough(std::function<ReadOutcome(std::string &bytes)> run);

// The readings the rewrite is made from, of a file's bytes.
struct RewriteReading {
    // Why the bytes could not be made UTF-8; empty when they were.
    std::string conversionError;
    // The bytes read: a UTF-16 or UTF-32 document (the library reads only
    // 8-bit text) converted to UTF-8, any other as it came.
    std::string bytes;
    // The library's run over `bytes`.
    ReadOutcome library;
    // Too deep for the library: read deeper, on the tool's own stack, in
    // case the paragraphs written in one piece are not.
    bool deep = false;
    // Numeric character references read as the characters they name,
    // since the rewrite declares UTF-8; elements numbered as the library
    // numbers them in pieces of chunkBytes.
    AuthorReading author;
};

// Through a session the caller opened with offset 0. deepestReading: how
// deep a document too deep for the library is read, where the caller's
// stack is known to hold the recursive parse and walks that deep.
RewriteReading readForRewrite(const std::string &bytes, uint32_t chunkBytes, LibrarySession &session,
                              std::size_t deepestReading = kLibraryNestingBound);

// A cue without an end is closed as `ends` says. parsesNeeded, where
// readBack releases the reading's parses, makes them again; it is called
// before every look at them after a read-back (and does nothing where they
// are held), and the rewrite holds none of their elements across one.
// lostByFlattening, where not null, is attributesLostByFlattening(reading)
// as the caller already has it.
Rewrite rewriteAsAuthorMeant(const AuthorReading &reading, const ReadBack &readBack, const OpenEnds &ends = OpenEnds(),
                             const std::function<void()> &parsesNeeded = {},
                             const std::vector<LostAttribute> *lostByFlattening = nullptr);

// rewriteAsAuthorMeant of read->author, its parses released while the
// library reads each written document and made again (of read->bytes)
// only where the rewrite looks at them after: the two at once would cost
// more than all the rest of the rewrite. They may be released on return.
Rewrite rewriteReleasingParses(RewriteReading *read, const ReadBack &readBack, const OpenEnds &ends = OpenEnds());

}  // namespace subparse

#endif
