// Random timed TTML documents for property tests of the author's reading,
// lint and the rewrite.
//
//   #include "timed_ttml_generator.h"
//   const std::string text = subparse_test::generateTimedTtml(number);
//   const std::string same = subparse_test::generateTimedTtml(number);   // same bytes
//   GeneratorOptions options; options.styles = false;
//   subparse_test::generateTimedTtml(number, options);
//
// The generator number alone decides the document: the same number and
// options give the same bytes on every platform and compiler (the
// generator has its own arithmetic, no <random> distributions). Every
// document is well-formed XML with a tt root (TTML, styling and parameter
// namespaces declared), an optional head, and a body of randomly nested
// div, p and span elements (span only inside p), text with blanks, line
// ends, entities and UTF-8 characters, and br tags (both <br/>, which the
// library's input buffer rewrites, and <br />, which it keeps).
//
// Timing: par and seq containers (timeContainer on body, div, p, span),
// begin, end and dur in any combination on any timed element, in every
// time expression form: clock time hh:mm:ss, with a fraction, with frames,
// with frames and sub-frames; offsets in h, m, s, ms, f and t, with and
// without a fraction. The tt element gets random ttp:frameRate,
// ttp:frameRateMultiplier, ttp:subFrameRate and ttp:tickRate (or none,
// for the defaults).
//
// Options switch groups of features off; with all on (the default) a
// document uses everything the author's reading models. With playerShape
// the document is made only of what the library reads as TTML means it:
// every p directly timed with begin before end, in whole tenths of a
// second as hh:mm:ss:ff (frames below 30) or ss.ds offsets, its text one
// run without spans, br or entities, no times on any other element, no ttp
// parameters: there the two readings must agree cue for cue, and every p
// gives exactly one cue (paragraphs = 10000 makes 10 000 cues).
#ifndef QEB_TOOLS_TESTS_TIMED_TTML_GENERATOR_H
#define QEB_TOOLS_TESTS_TIMED_TTML_GENERATOR_H

#include <cstdint>
#include <string>

namespace subparse_test {

struct GeneratorOptions {
    // Paragraphs in the body; 0: a random number from 1 to 12. Any count
    // works (10 000 for a large page): they are spread over nested divs.
    int paragraphs = 0;
    int maxDepth = 3;            // div levels below the body
    bool timeContainers = true;  // seq as well as par
    bool rates = true;           // ttp frame, sub-frame and tick rates, multipliers
    bool spans = true;           // spans (timed and untimed) inside p, nested up to two deep
    bool lineBreaks = true;      // <br/> and <br />
    bool head = true;            // head with metadata text, styles and regions
    bool styles = true;          // tts:display/visibility/opacity inline, by style reference, by set
    bool regions = true;         // region declarations and region attributes
    bool playerShape = false;    // see above; overrides the other switches
};

std::string generateTimedTtml(uint64_t generatorNumber, const GeneratorOptions &options = GeneratorOptions());

}  // namespace subparse_test

#endif
