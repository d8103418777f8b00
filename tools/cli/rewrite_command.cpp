// The lines on standard error for what the rewrite could not carry.
#include "cli/rewrite_command.h"

#include <tinyxml.h>

#include "cli/messages.h"
#include "cli/own_stack.h"
#include "player/library_session.h"
#include "player/refusal_reason.h"
#include "text/clock.h"
#include "text/escape.h"
#include "text/quote.h"

namespace subparse {
namespace {

std::string shown(const std::string &name) { return displayText(name, false); }

std::string endText(const IntendedCue &cue) {
    return cue.endMs ? clockTime(*cue.endMs, '.') : std::string("(indefinite)");
}

std::string leftOutLine(const std::string &file, const LeftOutCue &left) {
    const std::string end = endText(left.cue);
    return errorLine(shown(file) + ": element " + std::to_string(left.cue.element) + " " + shown(left.elementName) +
                     ": the cue from " + clockTime(left.cue.beginMs, '.') + " to " + end + " \"" +
                     displayText(left.cue.text, true) + "\" is left out: " + left.reason);
}

std::string condensedLine(const std::string &file, const CondensedCue &condensed) {
    return errorLine(shown(file) + ": element " + std::to_string(condensed.cue.element) + " " +
                     shown(condensed.elementName) + ": the cue from " + clockTime(condensed.cue.beginMs, '.') + " to " +
                     endText(condensed.cue) + " \"" + displayText(condensed.cue.text, true) +
                     "\" is written as the player shows it, \"" + displayText(condensed.shownText, true) +
                     "\": the player condenses white space");
}

// Styling of part of a text, and the rest a written p lost.
std::string notCarriedLine(const std::string &file, const NotCarried &lost) {
    std::string attributes;
    for (const LostAttribute &attribute : lost.attributes)
        attributes += (attributes.empty() ? "" : ", ") + attributeText(attribute.name, attribute.value) + " on <" +
                      shown(attribute.holderName) + "> element " + std::to_string(attribute.holder);
    return errorLine(shown(file) + ": element " + std::to_string(lost.paragraph) + " " + shown(lost.elementName) +
                     ": not carried (" + lost.reason + "): " + attributes);
}

// The cues are as the author's reading computes them, which may not be
// what such a document means.
std::string notModelledLine(const std::string &file, const NotModelled &note) {
    return errorLine(shown(file) + ": element " + std::to_string(note.element) + ": " + shown(note.attribute) + "=\"" +
                     displayText(note.value, true) + "\" is not modelled (" + note.reason +
                     "): the rewrite may not be what was meant");
}

}  // namespace

RewrittenFile rewriteFile(const std::string &name, const std::string &original, uint32_t chunkBytes,
                          LibrarySession &session, const ReadBack &readBack, const OpenEnds &ends) {
    RewrittenFile file;
    if (original.empty()) {
        file.messages = errorLine(shown(name) + ": empty");
        file.losesCue = true;
        return file;
    }
    RewriteReading read = readForRewrite(original, chunkBytes, session, kDeepestRewriteReading);
    AuthorReading &reading = read.author;
    const bool libraryRead = read.library.sent && read.library.read;
    const bool deep = read.deep;
    const bool nothingRead = !reading.parsed || reading.document->RootElement() == nullptr;
    Rewrite rewrite = rewriteReleasingParses(&read, readBack, ends);
    for (const NotModelled &note : reading.notModelled) file.messages += notModelledLine(name, note);
    for (const LeftOutCue &left : rewrite.leftOut) file.messages += leftOutLine(name, left);
    for (const CondensedCue &condensed : rewrite.condensed) file.messages += condensedLine(name, condensed);
    for (const NotCarried &lost : rewrite.notCarried) file.messages += notCarriedLine(name, lost);
    // What neither the library nor the tool's reading could read is
    // refused in the words of every other mode.
    const bool converted = read.conversionError.empty();
    if (!rewrite.written) {
        file.messages += errorLine(shown(name) + ": " +
                                   (converted && (nothingRead || deep) && !libraryRead
                                        ? notReadProblem(read.library, read.bytes, name)
                                        : rewrite.error));
    } else if (deep) {
        file.messages += errorLine(shown(name) + ": " + nestingReason(read.bytes) +
                                   ": the rewrite writes each paragraph's text in one piece, without the "
                                   "elements inside it");
    }
    file.written = rewrite.written;
    file.document = std::move(rewrite.document);
    file.complete = rewrite.written && rewrite.leftOut.empty() && reading.notModelled.empty();
    file.losesCue = !rewrite.written || !rewrite.leftOut.empty();
    return file;
}

}  // namespace subparse
