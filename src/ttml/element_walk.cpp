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
#include "ttml/time_expression.h"
#include "ttml/ttml_messages.h"

namespace qeb {
namespace {

// StoreKeyValue with the name's size (with its NUL) already known.
int storeKeyValueSized(const char *name, uint32_t keySize, const char *value, int32_t elementNumber,
                       SubKeyValue *entry) {
    const uint32_t valueSize = static_cast<uint32_t>(std::strlen(value) + 1);
    if ((keySize > entry->keyCapacity && !replaceStringBuffer(&entry->key, &entry->keyCapacity, keySize)) ||
        (valueSize > entry->valueCapacity && !replaceStringBuffer(&entry->value, &entry->valueCapacity, valueSize))) {
        std::fputs(msg::kAllocFailed, stdout);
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

bool storeNextPair(SubProtocolSlot &slot, const TiXmlAttribute &attribute, int32_t elementNumber) {
    SubKeyValue *entry = &slot.keyValues[slot.keyValueCount];
    if (storeKeyValueSized(attribute.Name(), nameSize(attribute), attribute.Value(), elementNumber, entry) != 0) {
        return false;
    }
    ++slot.keyValueCount;
    return true;
}

void storeElementPairs(SubProtocolSlot &slot, const TiXmlElement &element, int32_t elementNumber) {
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        if (!storeNextPair(slot, *a, elementNumber)) {
            std::fputs(msg::kSavePairFailed, stdout);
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

void storeCue(SubProtocolSlot &slot, const char *text, int32_t elementNumber, int64_t begin, int64_t end,
              int64_t timeBaseMs) {
    SubNode &cue = slot.nodes[slot.nodeCount];
    const uint32_t textSize = static_cast<uint32_t>(std::strlen(text) + 1);
    if (textSize > cue.textCapacity && !replaceStringBuffer(&cue.text, &cue.textCapacity, textSize)) {
        std::fputs(msg::kAllocFailed, stdout);
        std::puts(msg::kSaveCueFailed);
        return;
    }
    std::memcpy(cue.text, text, textSize);
    cue.startMs = wrappedStart(begin, slot.timeOffsetMs, timeBaseMs);
    cue.durationMs = wrappedDuration(begin, end);
    cue.textSize = textSize;
    cue.elementIndex = elementNumber;
    ++slot.nodeCount;
}

// Decimal digits of `value`, written backwards so that they end at `end`;
// returns where they start. Times come from 32-bit sums, so the 64-bit
// division (a library call on 32-bit ARM) is left for values beyond them.
char *decimalEndingAt(char *end, int64_t value) {
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    for (; magnitude > UINT32_MAX; magnitude /= 10) *--end = static_cast<char>('0' + magnitude % 10);
    uint32_t low = static_cast<uint32_t>(magnitude);
    do {
        *--end = static_cast<char>('0' + low % 10);
        low /= 10;
    } while (low != 0);
    if (value < 0) *--end = '-';
    return end;
}

// Text of `N` bytes and its NUL, copied to end at `end`.
template <std::size_t N>
char *textEndingAt(char *end, const char (&text)[N]) {
    std::memcpy(end - (N - 1), text, N - 1);
    return end - (N - 1);
}

// The refusal line of a text element's times, formatted here and written
// with one call: printf took five times as many instructions.
void printBadTimeStamp(int64_t begin, int64_t end) {
    constexpr std::size_t kLongestNumber = 20;  // "-9223372036854775808"
    char line[sizeof msg::kBadTimeStampStart + sizeof msg::kBadTimeStampEnd + sizeof msg::kBadTimeStampClose +
              2 * kLongestNumber];
    char *const lineEnd = line + sizeof line;
    char *start = textEndingAt(lineEnd, msg::kBadTimeStampClose);
    start = decimalEndingAt(start, end);
    start = textEndingAt(start, msg::kBadTimeStampEnd);
    start = decimalEndingAt(start, begin);
    start = textEndingAt(start, msg::kBadTimeStampStart);
    std::fwrite(start, 1, static_cast<std::size_t>(lineEnd - start), stdout);
}

void storeTextElement(SubProtocolSlot &slot, const TiXmlElement &element, const char *text, int32_t elementNumber,
                      int64_t timeBaseMs) {
    int64_t begin = 0;
    int64_t end = 0;
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        const TimeName timeName = timeNameOf(a->NameTStr());
        if (timeName == TimeName::kBegin) {
            begin = ParseTimeExpression(a->Value());
        } else if (timeName == TimeName::kEnd) {
            end = ParseTimeExpression(a->Value());
        } else if (!storeNextPair(slot, *a, elementNumber)) {
            std::puts(msg::kSavePairFailed);
            return;
        }
    }
    if (begin >= 0 && end >= 1 && begin < end) {
        storeCue(slot, text, elementNumber, begin, end, timeBaseMs);
    } else {
        printBadTimeStamp(begin, end);
    }
}

void visitElement(SubProtocolSlot &slot, const TiXmlElement &element, int mode, int64_t timeBaseMs) {
    const int32_t elementNumber = ++slot.elementCounter;
    const char *text = element.GetText();
    if (mode == kCountingPass) {
        slot.attributeCounter += attributeCount(element);
        if (text != nullptr) ++slot.textCounter;
    } else if (text == nullptr) {
        storeElementPairs(slot, element, elementNumber);
    } else {
        storeTextElement(slot, element, text, elementNumber, timeBaseMs);
    }
}

}  // namespace

int StoreKeyValue(const char *name, const char *value, int32_t elementNumber, SubKeyValue *entry) {
    return storeKeyValueSized(name, static_cast<uint32_t>(std::strlen(name) + 1), value, elementNumber, entry);
}

}  // namespace qeb

// Pre-order: the element, the subtree under its first child element, then
// its next sibling and what follows from it. Climbing back through parents
// stops at the level the walk started on.
int _TTML_Dump_Element(const TiXmlElement *element, SubProtocolSlot *slot, int mode, int64_t timeBaseMs) {
    if (element == nullptr) return -1;
    const TiXmlElement *current = element;
    std::size_t depth = 0;
    while (current != nullptr) {
        qeb::visitElement(*slot, *current, mode, timeBaseMs);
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
    return 0;
}
