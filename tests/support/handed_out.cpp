/*
 * Makes one read call and keeps its raw outputs, then turns the library's arrays into strings and
 * vectors the test owns.
 */
#include "support/handed_out.h"

namespace qeb_test {

HandedOut readSubNodes(uint32_t handle, int64_t timeBaseMs, uint32_t presetCount) {
    HandedOut out;
    out.nodeCount = presetCount;
    out.pairCount = presetCount;
    out.status = SUB_Parse_ReadSubNodes(handle, timeBaseMs, &out.nodes, &out.nodeCount, &out.pairs, &out.pairCount);
    return out;
}

// Meant for status 0 only: after a refused call the counts can still hold presetCount while the
// array pointers are null.
Conversion conversionOf(const HandedOut &handedOut) {
    Conversion conversion;
    conversion.cues.reserve(handedOut.nodeCount);
    for (uint32_t i = 0; i < handedOut.nodeCount; ++i) {
        const SubNode &n = handedOut.nodes[i];
        conversion.cues.push_back({n.startMs, n.durationMs, n.text, n.elementIndex});
    }
    conversion.pairs.reserve(handedOut.pairCount);
    for (uint32_t i = 0; i < handedOut.pairCount; ++i) {
        const SubKeyValue &kv = handedOut.pairs[i];
        conversion.pairs.push_back({kv.elementIndex, kv.key, kv.value});
    }
    return conversion;
}

}  // namespace qeb_test
