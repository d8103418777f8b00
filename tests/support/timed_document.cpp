/*
 * Builds a document's text and its expected cues and pairs side by side. A running element count
 * ties the two together: each paragraph takes the next number, and elements inside markup are
 * numbered on from there. Calls must therefore follow document order, with correct element counts,
 * or every later expectation is off.
 */
#include "support/timed_document.h"

#include <cinttypes>
#include <cstdio>

namespace qeb_test {

std::string clockTime(int64_t ms) {
    const int64_t seconds = ms / 1000;
    // For 33 ms this is (990 + 999) / 1000 = 1 frame, which reads back as 1000 / 30 = 33; rounding
    // down would write frame 0.
    const int64_t frames = (ms % 1000 * 30 + 999) / 1000;
    char text[48];
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 ":%02" PRId64, seconds / 3600,
                  seconds / 60 % 60, seconds % 60, frames);
    return text;
}

std::string offsetTime(int64_t ms) {
    char text[48];
    std::snprintf(text, sizeof text, "%" PRId64 ".%" PRId64 "s", ms / 1000, ms % 1000 / 100);
    return text;
}

Attribute plainAttribute(const std::string &name, const std::string &value) { return {name, value, value}; }

void TimedDocumentWriter::structure(const std::string &markup, int32_t elements, const std::vector<Pair> &pairs) {
    document_.text += markup;
    // The count is raised only after this loop: with 2 elements so far, a pair numbered 1 belongs
    // to element 3.
    for (const Pair &pair : pairs) document_.expected.pairs.push_back({elements_ + pair.elementIndex, pair.key, pair.value});
    elements_ += elements;
}

void TimedDocumentWriter::appendAttribute(const std::string &name, const std::string &written) {
    document_.text += ' ';
    document_.text += name;
    document_.text += "=\"";
    document_.text += written;
    document_.text += '"';
}

void TimedDocumentWriter::expectPairs(const std::vector<Attribute> &attributes, int32_t element) {
    for (const Attribute &a : attributes) document_.expected.pairs.push_back({element, a.name, a.read});
}

void TimedDocumentWriter::paragraph(const TimedParagraph &p) {
    const int32_t element = ++elements_;
    document_.text += "<p";
    for (const Attribute &a : p.before) appendAttribute(a.name, a.written);
    if (p.endFirst) appendAttribute("end", p.end.written());
    appendAttribute("begin", p.begin.written());
    if (!p.endFirst) appendAttribute("end", p.end.written());
    for (const Attribute &a : p.after) appendAttribute(a.name, a.written);
    document_.text += '>';
    document_.text += p.content;
    document_.text += "</p>";

    const bool hasText = !p.text.empty();
    // Equal times make no cue. The shift below moves the start only, so the duration stays end
    // minus begin.
    if (hasText && p.begin.ms >= 0 && p.begin.ms < p.end.ms) {
        document_.expected.cues.push_back(
            {p.begin.ms + startShiftMs_, static_cast<int32_t>(p.end.ms - p.begin.ms), p.text, element});
    }
    // Pairs are expected in the order the attributes were written, so the times, when they count
    // as pairs, go between the two lists.
    expectPairs(p.before, element);
    if (!hasText) {
        const Attribute begin = plainAttribute("begin", p.begin.written());
        const Attribute end = plainAttribute("end", p.end.written());
        expectPairs(p.endFirst ? std::vector<Attribute>{end, begin} : std::vector<Attribute>{begin, end}, element);
    }
    expectPairs(p.after, element);
    // Inner elements count from 1, so the first one follows the paragraph's own number.
    for (const Pair &pair : p.innerPairs) document_.expected.pairs.push_back({element + pair.elementIndex, pair.key, pair.value});
    elements_ += p.innerElements;
}

}  // namespace qeb_test
