// Generated documents for stress, allocation and size tests, which compare
// every cue and pair the library hands out with the expected conversion.
#ifndef QEB_TESTS_GENERATED_DOCUMENTS_H
#define QEB_TESTS_GENERATED_DOCUMENTS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/timed_document.h"

namespace qeb_test {

struct ParagraphOptions {
    std::size_t count = 1;        // timed paragraphs, one cue each
    std::size_t textFill = 0;     // extra bytes of cue text per paragraph
    std::size_t valueFill = 0;    // when non-zero, a title attribute of this many bytes
    bool lineBreaks = false;      // a <br/> inside every cue text
    int32_t timeOffsetMs = 0;     // the handle's offset, for the expected starts
    int64_t timeBaseMs = 0;       // the read cycle's time base
};

// <tt xml:lang="en"><body><div region="r1" xml:id="d1"> around `count`
// paragraphs, each with clock-time or offset-time begin and end, a style
// attribute, an entity and text; their order and values vary with the
// paragraph's number. The div is an element without text that has more
// than one attribute.
GeneratedDocument timedParagraphs(const ParagraphOptions &options);

// The text cut into pieces of pieceSize bytes (the last may be shorter). A
// cut inside or right behind "<br/>" moves on past it, since a tag split
// between pieces or ending one is kept as a tag and changes the document.
std::vector<std::string> piecesOf(const std::string &text, std::size_t pieceSize);

}  // namespace qeb_test

#endif
