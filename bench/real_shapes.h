// Documents shaped like the subtitle files players meet, where the read
// cycle's cost beyond the XML parse sits in other places than in the plain
// cue documents: a large styled head, many attributes on every paragraph,
// text outside ASCII, and times the library refuses.
#ifndef QEB_BENCH_REAL_SHAPES_H
#define QEB_BENCH_REAL_SHAPES_H

#include <string>

#include "support/timed_document.h"

namespace qeb_bench {

// A head with metadata, dozens of styles and regions (all pairs), then
// paragraphs with a style, a region and an emphasised span each.
qeb_test::GeneratedDocument styledHeadDocument();

// Paragraphs carrying ten attributes each (id, times, region, styles and
// layout overrides), under a root with many namespace declarations.
qeb_test::GeneratedDocument manyAttributesDocument();

// Japanese text in paragraphs and in coloured spans inside them.
qeb_test::GeneratedDocument japaneseSpansDocument();

// A lyrics file timed in "hh:mm:ss.fff", which neither time form accepts:
// every line and every timed word is refused, with its messages.
qeb_test::GeneratedDocument refusedTimesDocument();

// The shapes above by name: "styled", "attributes", "cjk", "lyrics".
bool realShapeByName(const std::string &name, qeb_test::GeneratedDocument *document);

}  // namespace qeb_bench

#endif
