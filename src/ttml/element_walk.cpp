// The element walk over TinyXML's tree. Timing comes from each element's own
// attributes only; an element with direct text and valid times becomes a cue
// and its other attributes become pairs, every attribute of an element
// without text becomes a pair. The walk is iterative (TinyXML gives every
// node its parent), so its depth costs no stack at all.
#include "ttml/element_walk.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/grow_exactly.h"
#include "ttml/pending_messages.h"
#include "ttml/time_expression.h"
#include "ttml/ttml_messages.h"

namespace qeb {
namespace {

// StoreKeyValue with the name's size (with its NUL) already known; the
// caller reports a failure.
int storeKeyValueSized(const char *name, uint32_t keySize, const char *value, int32_t elementNumber,
                       SubKeyValue *entry) {
    const uint32_t valueSize = static_cast<uint32_t>(std::strlen(value) + 1);
    if ((keySize > entry->keyCapacity && !replaceStringBuffer(&entry->key, &entry->keyCapacity, keySize)) ||
        (valueSize > entry->valueCapacity && !replaceStringBuffer(&entry->value, &entry->valueCapacity, valueSize))) {
        return -1;
    }
    std::memcpy(entry->key, name, keySize);
    std::memcpy(entry->value, value, valueSize);
    entry->keySize = keySize;
    entry->valueSize = valueSize;
    entry->elementIndex = elementNumber;
    return 0;
}

uint32_t attributeCount(const TiXmlElement &element) {
    uint32_t count = 0;
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) ++count;
    return count;
}

enum class TimeName { kNone, kBegin, kEnd };

// Substring tests, as the names are matched anywhere ("xml:endTag" counts),
// and "begin" wins wherever it stands. Both words hold an 'n', so only the
// places memchr finds one are looked at: a name of a few bytes costs one
// call, where testing each byte cost about 50 instructions.
TimeName timeNameIn(const char *name, std::size_t size) {
    bool namesEnd = false;
    const char *const nameEnd = name + size;
    for (auto n = static_cast<const char *>(std::memchr(name, 'n', size)); n != nullptr;
         n = static_cast<const char *>(std::memchr(n + 1, 'n', static_cast<std::size_t>(nameEnd - n - 1)))) {
        const std::ptrdiff_t at = n - name;
        if (at >= 4 && n[-4] == 'b' && n[-3] == 'e' && n[-2] == 'g' && n[-1] == 'i') return TimeName::kBegin;
        // n[1] is at most the string's NUL.
        if (at >= 1 && n[-1] == 'e' && n[1] == 'd') namesEnd = true;
    }
    return namesEnd ? TimeName::kEnd : TimeName::kNone;
}

// The names "begin" and "end" themselves, which most time attributes have,
// are told by their size and bytes before any search.
TimeName timeNameOf(const std::string &name) {
    const char *n = name.data();
    if (name.size() == 3 && n[0] == 'e' && n[1] == 'n' && n[2] == 'd') return TimeName::kEnd;
    if (name.size() == 5 && n[0] == 'b' && n[1] == 'e' && n[2] == 'g' && n[3] == 'i' && n[4] == 'n') {
        return TimeName::kBegin;
    }
    return timeNameIn(n, name.size());
}

// TinyXML's names never hold a NUL, so their string's size is their length.
uint32_t nameSize(const TiXmlAttribute &attribute) {
    return static_cast<uint32_t>(attribute.NameTStr().size() + 1);
}

// What the storing pass carries from element to element.
struct StoringPass {
    SubProtocolSlot &slot;
    int64_t timeBaseMs;
    PendingMessages &messages;
};

// Inlined by force: out of line, its call cost 0.15 % of a read cycle's
// instructions at 10 000 cues.
__attribute__((always_inline)) inline bool storeNextPair(StoringPass &pass, const TiXmlAttribute &attribute,
                                                         int32_t elementNumber) {
    SubProtocolSlot &slot = pass.slot;
    SubKeyValue *entry = &slot.keyValues[slot.keyValueCount];
    if (storeKeyValueSized(attribute.Name(), nameSize(attribute), attribute.Value(), elementNumber, entry) != 0) {
        pass.messages.add(msg::kAllocFailed);
        return false;
    }
    ++slot.keyValueCount;
    return true;
}

void storeElementPairs(StoringPass &pass, const TiXmlElement &element, int32_t elementNumber) {
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        if (!storeNextPair(pass, *a, elementNumber)) {
            pass.messages.add(msg::kSavePairFailed);
            return;
        }
    }
}

// Two's complement sums: out-of-range times wrap instead of overflowing.
int64_t wrappedStart(int64_t begin, int32_t offsetMs, int64_t timeBaseMs) {
    return static_cast<int64_t>(static_cast<uint64_t>(begin) + static_cast<uint64_t>(static_cast<int64_t>(offsetMs)) +
                                static_cast<uint64_t>(timeBaseMs));
}
int32_t wrappedDuration(int64_t begin, int64_t end) {
    return static_cast<int32_t>(static_cast<uint32_t>(end) - static_cast<uint32_t>(begin));
}

void storeCue(StoringPass &pass, const char *text, int32_t elementNumber, int64_t begin, int64_t end) {
    SubProtocolSlot &slot = pass.slot;
    SubNode &cue = slot.nodes[slot.nodeCount];
    const uint32_t textSize = static_cast<uint32_t>(std::strlen(text) + 1);
    if (textSize > cue.textCapacity && !replaceStringBuffer(&cue.text, &cue.textCapacity, textSize)) {
        pass.messages.add(msg::kAllocFailed);
        pass.messages.addLine(msg::kSaveCueFailed);
        return;
    }
    std::memcpy(cue.text, text, textSize);
    cue.startMs = wrappedStart(begin, slot.timeOffsetMs, pass.timeBaseMs);
    cue.durationMs = wrappedDuration(begin, end);
    cue.textSize = textSize;
    cue.elementIndex = elementNumber;
    ++slot.nodeCount;
}

// Text of N bytes and its NUL, copied to end at `end`; returns its start.
template <std::size_t N>
char *textEndingAt(char *end, const char (&text)[N]) {
    std::memcpy(end - (N - 1), text, N - 1);
    return end - (N - 1);
}

// "time stamp not correct,start:%lld,end:%lld!\n", formatted here from its
// end backwards and added in one piece: printf took five times as many
// instructions.
void addBadTimeStamp(PendingMessages &messages, int64_t begin, int64_t end) {
    char line[sizeof msg::kBadTimeStampStart + sizeof msg::kBadTimeStampEnd + sizeof msg::kBadTimeStampClose +
              2 * PendingMessages::kLongestDecimal];
    char *const lineEnd = line + sizeof line;
    char *start = textEndingAt(lineEnd, msg::kBadTimeStampClose);
    start = PendingMessages::decimalEndingAt(start, end);
    start = textEndingAt(start, msg::kBadTimeStampEnd);
    start = PendingMessages::decimalEndingAt(start, begin);
    start = textEndingAt(start, msg::kBadTimeStampStart);
    messages.add(start, static_cast<std::size_t>(lineEnd - start));
}

void storeTextElement(StoringPass &pass, const TiXmlElement &element, const char *text, int32_t elementNumber) {
    int64_t begin = 0;
    int64_t end = 0;
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        const TimeName timeName = timeNameOf(a->NameTStr());
        if (timeName == TimeName::kBegin) {
            begin = ParseTimeExpression(a->Value(), pass.messages);
        } else if (timeName == TimeName::kEnd) {
            end = ParseTimeExpression(a->Value(), pass.messages);
        } else if (!storeNextPair(pass, *a, elementNumber)) {
            pass.messages.addLine(msg::kSavePairFailed);
            return;
        }
    }
    if (begin >= 0 && end >= 1 && begin < end) {
        storeCue(pass, text, elementNumber, begin, end);
    } else {
        addBadTimeStamp(pass.messages, begin, end);
    }
}

void countElement(SubProtocolSlot &slot, const TiXmlElement &element) {
    ++slot.elementCounter;
    slot.attributeCounter += attributeCount(element);
    if (element.GetText() != nullptr) ++slot.textCounter;
}

void storeElement(StoringPass &pass, const TiXmlElement &element) {
    const int32_t elementNumber = ++pass.slot.elementCounter;
    const char *text = element.GetText();
    if (text == nullptr) {
        storeElementPairs(pass, element, elementNumber);
    } else {
        storeTextElement(pass, element, text, elementNumber);
    }
}

// Pre-order: the element, the subtree under its first child element, then
// its next sibling and what follows from it. Climbing back through parents
// stops at the level the walk started on.
template <typename Visit>
void walkFrom(const TiXmlElement *element, Visit visit) {
    const TiXmlElement *current = element;
    std::size_t depth = 0;
    while (current != nullptr) {
        visit(*current);
        if (const TiXmlElement *child = current->FirstChildElement()) {
            current = child;
            ++depth;
            continue;
        }
        const TiXmlElement *next = current->NextSiblingElement();
        while (next == nullptr && depth > 0) {
            current = current->Parent()->ToElement();
            --depth;
            next = current->NextSiblingElement();
        }
        current = next;
    }
}

}  // namespace

int StoreKeyValue(const char *name, const char *value, int32_t elementNumber, SubKeyValue *entry) {
    if (storeKeyValueSized(name, static_cast<uint32_t>(std::strlen(name) + 1), value, elementNumber, entry) == 0) {
        return 0;
    }
    std::fputs(msg::kAllocFailed, stdout);
    return -1;
}

}  // namespace qeb

int _TTML_Dump_Element(const TiXmlElement *element, SubProtocolSlot *slot, int mode, int64_t timeBaseMs) {
    if (element == nullptr) return -1;
    if (mode == qeb::kCountingPass) {
        qeb::walkFrom(element, [slot](const TiXmlElement &e) { qeb::countElement(*slot, e); });
    } else {
        // Every message of the pass goes through `messages`, written when
        // the pass ends.
        qeb::PendingMessages messages;
        qeb::StoringPass pass{*slot, timeBaseMs, messages};
        qeb::walkFrom(element, [&pass](const TiXmlElement &e) { qeb::storeElement(pass, e); });
    }
    return 0;
}
