// The documents the benchmark measures, generated in memory so that the
// benchmark needs no files: cue documents of a given size, one deeply
// structured document and one with long cue texts. Each comes with the
// conversion a read cycle must hand out for it.
#ifndef QEB_BENCH_DOCUMENTS_H
#define QEB_BENCH_DOCUMENTS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/timed_document.h"

namespace qeb_bench {

using qeb_test::GeneratedDocument;

// `cues` paragraphs, alternating clock and offset times, each with an id, a
// style, entities and a line-break tag in its text.
GeneratedDocument cueDocument(uint32_t cues);

// Sections of nested divs holding paragraphs whose text goes on in nested
// spans (which have text and no times of their own, so they are refused).
GeneratedDocument deepDocument();

// Paragraphs of 4 KiB of text each.
GeneratedDocument longTextDocument();

// Cue documents grown to at least `bytes` bytes.
GeneratedDocument cueDocumentOfSize(std::size_t bytes);

// A document by its benchmark name: "cues:N", "deep", "long", "mib:N" (a
// cue document of at least N MiB) or one of real_shapes.h; false for an
// unknown name.
bool documentByName(const std::string &name, GeneratedDocument *document);

// One piece of `bytes` bytes of text holding `lineBreaks` "<br/>" tags.
std::string lineBreakPiece(std::size_t bytes, uint32_t lineBreaks);

}  // namespace qeb_bench

#endif
