// Writes timed TTML documents together with the conversion the library must
// hand out for them, worked out from the same numbers (never from the
// library). The one place that writes time expressions and paragraphs for
// the tests, the fuzz targets and the benchmark.
#ifndef QEB_TESTS_TIMED_DOCUMENT_H
#define QEB_TESTS_TIMED_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/handed_out.h"

namespace qeb_test {

// "hh:mm:ss:ff" at 30 frames a second. The frame is rounded up, so a time
// of whole frames (n * 1000 / 30 ms, cut to whole ms) reads back as itself.
std::string clockTime(int64_t ms);

// "s.ts": seconds and tenths (the form the library reads with two digits
// of seconds at most).
std::string offsetTime(int64_t ms);

enum class TimeForm { Clock, Offset };

struct Time {
    int64_t ms = 0;
    TimeForm form = TimeForm::Clock;
    std::string written() const { return form == TimeForm::Clock ? clockTime(ms) : offsetTime(ms); }
};

struct Attribute {
    std::string name;
    std::string written;  // the value as it stands in the document
    std::string read;     // the value the library hands out (references decoded)
};

// An attribute whose value needs no decoding.
Attribute plainAttribute(const std::string &name, const std::string &value);

// <p ...>content</p> with begin and end among its attributes.
struct TimedParagraph {
    Time begin;
    Time end;
    std::vector<Attribute> before;  // written ahead of the times
    std::vector<Attribute> after;   // written behind them
    bool endFirst = false;          // end="" written ahead of begin=""
    std::string content;            // markup between the tags
    std::string text;               // the cue text the library hands out; empty:
                                    // content starts with no text (an element,
                                    // or nothing), so the times are pairs
    int32_t innerElements = 0;      // elements that start inside content
    std::vector<Pair> innerPairs;   // their attributes, numbered from 1 for the first of them
};

struct GeneratedDocument {
    std::string text;
    Conversion expected;
};

class TimedDocumentWriter {
public:
    // startShiftMs: what the handle's offset and the read's time base add
    // to every cue's start.
    explicit TimedDocumentWriter(int64_t startShiftMs = 0) : startShiftMs_(startShiftMs) {}

    // Markup that holds no cue (the document's head, containers, end
    // tags): `elements` elements start in it, `pairs` are their attributes,
    // numbered from 1 for the first of them.
    void structure(const std::string &markup, int32_t elements = 0, const std::vector<Pair> &pairs = {});

    // A paragraph with text: its cue is expected when its times make one
    // (begin at 0 or later and before end), its other attributes as pairs
    // either way. Without text its times are pairs too, in their place.
    void paragraph(const TimedParagraph &paragraph);

    const GeneratedDocument &document() const { return document_; }
    std::size_t size() const { return document_.text.size(); }

private:
    void appendAttribute(const std::string &name, const std::string &written);
    void expectPairs(const std::vector<Attribute> &attributes, int32_t element);

    int64_t startShiftMs_;
    int32_t elements_ = 0;
    GeneratedDocument document_;
};

}  // namespace qeb_test

#endif
