// What a read cycle hands out, read the way a player reads it: one
// SUB_Parse_ReadSubNodes call and the two arrays it points at, and a copy
// of them that outlives the next call on the handle.
#ifndef QEB_TESTS_HANDED_OUT_H
#define QEB_TESTS_HANDED_OUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "qeb_subparse.h"

namespace qeb_test {

struct Cue {
    int64_t startMs;
    int32_t durationMs;
    std::string text;
    int32_t elementIndex;
    bool operator==(const Cue &o) const {
        return startMs == o.startMs && durationMs == o.durationMs && text == o.text && elementIndex == o.elementIndex;
    }
};

struct Pair {
    int32_t elementIndex;
    std::string key;
    std::string value;
    bool operator==(const Pair &o) const {
        return elementIndex == o.elementIndex && key == o.key && value == o.value;
    }
};

struct Conversion {
    std::vector<Cue> cues;
    std::vector<Pair> pairs;
    bool operator==(const Conversion &o) const { return cues == o.cues && pairs == o.pairs; }
};

// The status of one SUB_Parse_ReadSubNodes call and what it wrote.
struct HandedOut {
    int32_t status = -1;
    SubNode *nodes = nullptr;
    uint32_t nodeCount = 0;
    SubKeyValue *pairs = nullptr;
    uint32_t pairCount = 0;
};

// One SUB_Parse_ReadSubNodes call with both counts set to presetCount
// before it, so a caller can tell a count the call wrote from one it left.
HandedOut readSubNodes(uint32_t handle, int64_t timeBaseMs = 0, uint32_t presetCount = 0);

// A copy of the arrays of a successful call.
Conversion conversionOf(const HandedOut &handedOut);

}  // namespace qeb_test

#endif
