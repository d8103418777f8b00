// Property: any bytes, sent in any pieces, then read: every call returns 0
// or -1; each piece comes back rewritten exactly as the line-break rule says
// and otherwise unchanged; a successful read cycle hands out counts within
// the capacities, non-null strings whose sizes are their lengths plus one
// and fit their buffers, and element numbers from 1 to the elements walked.
//
// And what it hands out is what TinyXML reads in the same text, as this
// target reads it itself: the read succeeds exactly when the text parses,
// holds an element and nests no deeper than the library's bound; then the
// elements walked are the document's elements, numbered from 1 in document
// order; the pairs are their attributes in that order (on an element whose
// first child is text, less those whose names hold "begin" or "end"); the
// cues are the elements with text and valid times, each with that text,
// its times read by the reference time reading.
//
// Input: four header bytes, then the document. The first header byte gives
// the number of pieces (1 to 4), the other three where the cuts fall, as
// fractions of what remains.
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "support/handed_out.h"
#include "support/line_break_reference.h"
#include "support/stdout_capture.h"
#include "support/time_expression_reference.h"
#include "support/tree_depth.h"
#include "qeb_subparse.h"
#include "ttml/nesting_depth.h"

namespace {

constexpr std::size_t kHeaderBytes = 4;

// TinyXML parses and deletes its tree recursively: this target parses the
// text itself only when it holds at most this many '<', which bounds the
// nesting (an element needs one) well within the fuzzer's stack.
constexpr std::size_t kMostTagsParsedHere = 8192;

void checkHandedOut(const SubProtocolSlot &slot, const qeb_test::HandedOut &out) {
    QEB_FUZZ_CHECK(out.nodes == slot.nodes && out.pairs == slot.keyValues);
    QEB_FUZZ_CHECK(out.nodeCount <= slot.nodeCapacity);
    QEB_FUZZ_CHECK(out.pairCount <= slot.keyValueCapacity);
    const int32_t elements = slot.elementCounter;
    for (uint32_t i = 0; i < out.nodeCount; ++i) {
        const SubNode &cue = out.nodes[i];
        QEB_FUZZ_CHECK(cue.text != nullptr);
        QEB_FUZZ_CHECK(cue.textSize == std::strlen(cue.text) + 1);
        QEB_FUZZ_CHECK(cue.textSize <= cue.textCapacity);
        QEB_FUZZ_CHECK(cue.elementIndex >= 1 && cue.elementIndex <= elements);
    }
    for (uint32_t i = 0; i < out.pairCount; ++i) {
        const SubKeyValue &pair = out.pairs[i];
        QEB_FUZZ_CHECK(pair.key != nullptr && pair.value != nullptr);
        QEB_FUZZ_CHECK(pair.keySize == std::strlen(pair.key) + 1);
        QEB_FUZZ_CHECK(pair.valueSize == std::strlen(pair.value) + 1);
        QEB_FUZZ_CHECK(pair.keySize <= pair.keyCapacity);
        QEB_FUZZ_CHECK(pair.valueSize <= pair.valueCapacity);
        QEB_FUZZ_CHECK(pair.elementIndex >= 1 && pair.elementIndex <= elements);
    }
}

// What the library must hand out for a text, from TinyXML's own tree.
struct ExpectedPair {
    const char *key;
    const char *value;
    int32_t element;
};
struct ExpectedCue {
    const char *text;
    int32_t element;
    int64_t startMs;
    int32_t durationMs;
};

class Oracle {
public:
    // `held` is the text as the library holds it: up to its first NUL, with
    // NULs behind, since TinyXML may step up to three bytes past a UTF-8
    // lead byte.
    explicit Oracle(const std::string &held) {
        document_.Parse(held.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        if (document_.Error()) return;
        parsed_ = true;
        depth_ = qeb_test::treeDepth(document_);
        elements_ = qeb_test::elementsInDocumentOrder(document_);
        for (std::size_t i = 0; i < elements_.size(); ++i) readElement(*elements_[i], static_cast<int32_t>(i + 1));
    }

    // The library refuses the text only when TinyXML does, when it holds no
    // element to walk, or when it nests deeper than the library's bound.
    // Allocation failure would explain a refusal too, but under the fuzzer
    // an allocation that fails stops the run instead of returning null.
    bool readSucceeds() const { return parsed_ && !elements_.empty() && depth_ <= qeb::kMaxElementDepth; }

    std::size_t elementCount() const { return elements_.size(); }
    std::size_t attributeCount() const { return attributes_; }
    std::size_t textElementCount() const { return textElements_; }
    const std::vector<ExpectedPair> &pairs() const { return pairs_; }
    const std::vector<ExpectedCue> &cues() const { return cues_; }

private:
    // The library's text: the element's first child, when that is text.
    static const char *directText(const TiXmlElement &element) {
        const TiXmlNode *first = element.FirstChild();
        const TiXmlText *text = first != nullptr ? first->ToText() : nullptr;
        return text != nullptr ? text->Value() : nullptr;
    }

    // Names are matched anywhere, "begin" before "end"; the last of each wins.
    void readElement(const TiXmlElement &element, int32_t number) {
        const char *text = directText(element);
        if (text != nullptr) ++textElements_;
        int64_t begin = 0;
        int64_t end = 0;
        for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
            ++attributes_;
            if (text != nullptr && std::strstr(a->Name(), "begin") != nullptr) {
                begin = qeb_test::referenceTimeExpression(a->Value()).ms;
            } else if (text != nullptr && std::strstr(a->Name(), "end") != nullptr) {
                end = qeb_test::referenceTimeExpression(a->Value()).ms;
            } else {
                pairs_.push_back({a->Name(), a->Value(), number});
            }
        }
        // The handle's offset and the read's time base are both 0 here.
        if (text != nullptr && begin >= 0 && end >= 1 && begin < end) {
            cues_.push_back({text, number, begin, static_cast<int32_t>(end - begin)});
        }
    }

    TiXmlDocument document_;
    bool parsed_ = false;
    std::size_t depth_ = 0;
    std::vector<const TiXmlElement *> elements_;
    std::size_t attributes_ = 0;
    std::size_t textElements_ = 0;
    std::vector<ExpectedPair> pairs_;
    std::vector<ExpectedCue> cues_;
};

// A successful read, against the oracle. The arrays start at the capacities
// the handle had and grow once to exactly what the document can yield.
void checkAgainstOracle(const Oracle &oracle, const SubProtocolSlot &slot, uint32_t nodeCapacityBefore,
                        uint32_t pairCapacityBefore, const qeb_test::HandedOut &out) {
    QEB_FUZZ_CHECK(static_cast<std::size_t>(slot.elementCounter) == oracle.elementCount());
    QEB_FUZZ_CHECK(slot.keyValueCapacity == std::max<std::size_t>(pairCapacityBefore, oracle.attributeCount()));
    QEB_FUZZ_CHECK(slot.nodeCapacity == std::max<std::size_t>(nodeCapacityBefore, oracle.textElementCount()));

    const std::vector<ExpectedPair> &expectedPairs = oracle.pairs();
    QEB_FUZZ_CHECK(out.pairCount == expectedPairs.size());
    for (uint32_t i = 0; i < out.pairCount; ++i) {
        QEB_FUZZ_CHECK(out.pairs[i].elementIndex == expectedPairs[i].element);
        QEB_FUZZ_CHECK(std::strcmp(out.pairs[i].key, expectedPairs[i].key) == 0);
        QEB_FUZZ_CHECK(std::strcmp(out.pairs[i].value, expectedPairs[i].value) == 0);
    }

    const std::vector<ExpectedCue> &expectedCues = oracle.cues();
    QEB_FUZZ_CHECK(out.nodeCount == expectedCues.size());
    for (uint32_t i = 0; i < out.nodeCount; ++i) {
        QEB_FUZZ_CHECK(out.nodes[i].elementIndex == expectedCues[i].element);
        QEB_FUZZ_CHECK(std::strcmp(out.nodes[i].text, expectedCues[i].text) == 0);
        QEB_FUZZ_CHECK(out.nodes[i].startMs == expectedCues[i].startMs);
        QEB_FUZZ_CHECK(out.nodes[i].durationMs == expectedCues[i].durationMs);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    static qeb_test::StdoutCapture printed;
    static const bool inited = SUB_Parse_Init() == 0;
    QEB_FUZZ_CHECK(inited);
    if (size < kHeaderBytes) return 0;
    const std::size_t pieceCount = 1 + data[0] % 4;
    const uint8_t *document = data + kHeaderBytes;
    std::size_t remaining = size - kHeaderBytes;

    SubCreateAttr attr{};
    uint32_t handle = 0;
    QEB_FUZZ_CHECK(SUB_Parse_Create(&attr, &handle) == 0);
    const uint32_t nodeCapacityBefore = subProtocol[handle].nodeCapacity;
    const uint32_t pairCapacityBefore = subProtocol[handle].keyValueCapacity;
    bool sentAny = false;
    std::string held;  // every piece sent, as rewritten
    for (std::size_t p = 0; p < pieceCount; ++p) {
        const std::size_t length = p + 1 == pieceCount ? remaining : remaining * data[1 + p] / 256;
        std::vector<uint8_t> piece(document, document + length);
        std::vector<uint8_t> expected = piece;
        const int32_t status = SUB_Parse_SendData(handle, piece.data(), static_cast<uint32_t>(piece.size()));
        if (length == 0) {
            QEB_FUZZ_CHECK(status == -1);
        } else {
            QEB_FUZZ_CHECK(status == 0);
            qeb_test::rewriteAsSearchedFromTheStart(expected.data(), expected.size());
            held.append(expected.begin(), expected.end());
            sentAny = true;
        }
        QEB_FUZZ_CHECK(piece == expected);
        document += length;
        remaining -= length;
    }
    held.resize(std::min(held.find('\0'), held.size()));
    const auto tags = static_cast<std::size_t>(std::count(held.begin(), held.end(), '<'));
    const bool parsedHere = tags <= kMostTagsParsedHere;
    held.append(4, '\0');

    const qeb_test::HandedOut out = qeb_test::readSubNodes(handle, 0, 7);
    QEB_FUZZ_CHECK(out.status == 0 || out.status == -1);
    if (out.status == 0) {
        QEB_FUZZ_CHECK(sentAny);
        checkHandedOut(subProtocol[handle], out);
    } else if (sentAny) {
        QEB_FUZZ_CHECK(out.nodeCount == 0 && out.pairCount == 0);
    }
    if (sentAny && parsedHere) {
        const Oracle oracle(held);
        QEB_FUZZ_CHECK((out.status == 0) == oracle.readSucceeds());
        if (out.status == 0) checkAgainstOracle(oracle, subProtocol[handle], nodeCapacityBefore, pairCapacityBefore, out);
    }
    QEB_FUZZ_CHECK(SUB_Parse_Destroy(handle) == 0);
    printed.take();
    return 0;
}
