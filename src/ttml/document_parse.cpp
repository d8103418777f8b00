// TTML_Parse: parses a slot's held text as one XML document, counts what it
// can yield, grows the result arrays once to exactly that and stores the
// cues and pairs. Ends the text in the input buffer's spare bytes
// (held_text.h), or in a copy for a slot whose buffer has none.
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "common/grow_exactly.h"
#include "common/held_text.h"
#include "qeb_subparse.h"
#include "ttml/element_walk.h"
#include "ttml/nesting_depth.h"
#include "ttml/ttml_messages.h"

namespace qeb {
namespace {

// The document text: the slot's held bytes up to the first NUL or
// dataLength, with kHeldTextPadding NULs behind them so that the reader
// cannot step past them. Written in place into the spare bytes of the
// library's own input buffer; any other slot's bytes (one TTML_Parse was
// handed by its caller) are read no further than dataCapacity and copied.
class DocumentText {
public:
    explicit DocumentText(SubProtocolSlot &slot) {
        const uint32_t length = slot.dataLength < slot.dataCapacity ? slot.dataLength : slot.dataCapacity;
        const void *firstNul = std::memchr(slot.dataBuf, 0, length);
        const std::size_t textLength =
            firstNul != nullptr ? static_cast<std::size_t>(static_cast<const uint8_t *>(firstNul) - slot.dataBuf)
                                : length;
        uint8_t *text = slot.dataBuf;
        if (!hasPaddedBuffer(slot)) {
            copy_ = static_cast<uint8_t *>(std::malloc(textLength + kHeldTextPadding));
            if (copy_ == nullptr) return;
            std::memcpy(copy_, slot.dataBuf, textLength);
            text = copy_;
        }
        std::memset(text + textLength, 0, kHeldTextPadding);
        text_ = reinterpret_cast<const char *>(text);
    }
    ~DocumentText() { std::free(copy_); }
    DocumentText(const DocumentText &) = delete;
    DocumentText &operator=(const DocumentText &) = delete;

    // Null when the copy could not be allocated.
    const char *text() const { return text_; }

private:
    uint8_t *copy_ = nullptr;
    const char *text_ = nullptr;
};

// TinyXML reports allocation failure by throwing, also from the nesting
// guard's reading of a declaration; that is a document that could not be
// parsed, never an exception for the caller. Too deep a document would
// overflow the stack inside TinyXML.
bool parseDocument(TiXmlDocument &document, const char *text) {
    try {
        if (!nestingWithinBound(text)) return false;
        document.Parse(text, nullptr, TIXML_ENCODING_UNKNOWN);
        return !document.Error();
    } catch (const std::exception &) {
        return false;
    }
}

// Grows an array of zero-initialised entries to exactly `needed` entries.
template <typename Entry>
bool fitArray(Entry **entries, uint32_t *capacity, uint32_t needed) {
    if (needed <= *capacity) return true;
    if (!growExactly(entries, static_cast<std::size_t>(needed) * sizeof(Entry))) return false;
    std::memset(static_cast<void *>(*entries + *capacity), 0, (needed - *capacity) * sizeof(Entry));
    *capacity = needed;
    return true;
}

int32_t walkFailed(int result) {
    std::fputs(msg::kWalkFailed, stdout);
    return result;
}

int32_t convertDocument(SubProtocolSlot &slot, TiXmlDocument &document, int64_t timeBaseMs) {
    if (slot.dataCapacity == 0 || slot.dataBuf == nullptr) {
        std::fputs(msg::kDataInvalid, stdout);
        return -1;
    }
    const DocumentText text(slot);
    if (text.text() == nullptr || !parseDocument(document, text.text())) {
        std::fputs(msg::kXmlError, stdout);
        return -1;
    }
    const TiXmlElement *root = document.FirstChildElement();

    slot.elementCounter = 0;
    slot.attributeCounter = 0;
    slot.textCounter = 0;
    int result = _TTML_Dump_Element(root, &slot, kCountingPass, timeBaseMs);
    if (result != 0) return walkFailed(result);

    if (!fitArray(&slot.keyValues, &slot.keyValueCapacity, slot.attributeCounter) ||
        !fitArray(&slot.nodes, &slot.nodeCapacity, slot.textCounter)) {
        std::fputs(msg::kArrayGrowFailed, stdout);
        return -1;
    }

    slot.attributeCounter = 0;
    slot.textCounter = 0;
    slot.elementCounter = 0;
    slot.nodeCount = 0;
    slot.keyValueCount = 0;
    result = _TTML_Dump_Element(root, &slot, kStoringPass, timeBaseMs);
    if (result != 0) return walkFailed(result);
    return 0;
}

}  // namespace
}  // namespace qeb

extern "C" int32_t TTML_Parse(SubProtocolSlot *slot, SubReadCallback /*readCallback*/, int64_t timeBaseMs) {
    TiXmlDocument document;
    if (slot == nullptr) {
        std::fputs(qeb::msg::kSlotNull, stdout);
        return -1;
    }
    return qeb::convertDocument(*slot, document, timeBaseMs);
}
