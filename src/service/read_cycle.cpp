// SUB_Parse_ReadSubNodes: runs the handle's parse function over the held
// input, hands out the result arrays and consumes the input either way.
#include <cstdio>

#include "qeb_subparse.h"
#include "service/service_messages.h"
#include "service/slot_access.h"

namespace qeb {
namespace {

// Turns the text gathered in a slot into node and key/value arrays lent to the caller. The entry
// point checks its arguments before locking, then holds the slot's lock while the helper checks
// the slot, parses and fills the outputs. The arrays still belong to the slot, and
// SUB_Parse_Destroy frees them.
struct ReadOutputs {
    SubNode **nodes;
    uint32_t *nodeCount;
    SubKeyValue **keyValues;
    uint32_t *keyValueCount;
};

int32_t convertHeldInput(SubProtocolSlot &slot, int64_t timeBaseMs, const ReadOutputs &out) {
    if (!slotInUseChecked(slot)) return -1;
    // Returns before any output is written, so the caller's counts keep their old values here,
    // unlike after a failed parse.
    if (slot.readCallback == nullptr && slot.dataLength == 0) {
        std::puts(msg::kNoData);
        return -1;
    }
    const int32_t result = slot.parseFn(&slot, slot.readCallback, timeBaseMs);
    // Cleared before the result is checked, so text that failed to parse is not parsed again in
    // front of the next piece.
    slot.dataLength = 0;
    if (result != 0) {
        // Only the counts are zeroed; the caller's two array pointers stay as they were.
        std::printf(msg::kParseFailed, static_cast<unsigned>(result));
        *out.nodeCount = 0;
        *out.keyValueCount = 0;
        return -1;
    }
    *out.nodes = slot.nodes;
    *out.nodeCount = slot.nodeCount;
    *out.keyValues = slot.keyValues;
    *out.keyValueCount = slot.keyValueCount;
    return 0;
}

}  // namespace
}  // namespace qeb

using namespace qeb;

extern "C" int32_t SUB_Parse_ReadSubNodes(uint32_t handle, int64_t timeBaseMs, SubNode **outNodes,
                                          uint32_t *outNodeCount, SubKeyValue **outKeyValues,
                                          uint32_t *outKeyValueCount) {
    static const char kName[] = "SUB_Parse_ReadSubNodes";
    if (!handleAndStateValid(kName, handle, {line::kReadBadHandle, line::kReadNotInited})) return -1;
    if (outNodes == nullptr || outNodeCount == nullptr) {
        std::printf(msg::kNullPointer, kName, line::kReadNodesNull);
        return -1;
    }
    if (outKeyValues == nullptr || outKeyValueCount == nullptr) {
        std::printf(msg::kNullPointer, kName, line::kReadPairsNull);
        return -1;
    }
    SubProtocolSlot &slot = subProtocol[handle];
    // Released on return, so the caller must keep other threads from destroying the handle while
    // it reads the arrays.
    SlotLock guard(slot);
    return convertHeldInput(slot, timeBaseMs, {outNodes, outNodeCount, outKeyValues, outKeyValueCount});
}
