// The documents the benchmark measures, generated in memory so that the
// benchmark needs no files: cue documents of a given size, one deeply
// structured document and one with long cue texts.
#ifndef QEB_BENCH_DOCUMENTS_H
#define QEB_BENCH_DOCUMENTS_H

#include <cstdint>
#include <string>

namespace qeb_bench {

struct Document {
    std::string text;
    uint32_t expectedCues;   // what a read cycle must hand out
    uint32_t expectedPairs;
};

// `cues` paragraphs, alternating clock and offset times, each with an id, a
// style, entities and a line-break tag in its text.
Document cueDocument(uint32_t cues);

// Sections of nested divs holding paragraphs whose text goes on in nested
// spans (which have text and no times of their own, so they are refused).
Document deepDocument();

// Paragraphs of 4 KiB of text each.
Document longTextDocument();

// Cue documents grown to at least `bytes` bytes.
Document cueDocumentOfSize(std::size_t bytes);

// A document by its benchmark name: "cues:N", "deep", "long", "mib:N" (a
// cue document of at least N MiB) or one of real_shapes.h; false for an
// unknown name.
bool documentByName(const std::string &name, Document *document);

// Clock time "hh:mm:ss:ff" at 30 frames per second.
std::string clockTime(uint32_t ms);

// Offset time "s.ts"; the form allows two digits of seconds only.
std::string offsetTime(uint32_t tenths);

// One piece of `bytes` bytes of text holding `lineBreaks` "<br/>" tags.
std::string lineBreakPiece(std::size_t bytes, uint32_t lineBreaks);

}  // namespace qeb_bench

#endif
