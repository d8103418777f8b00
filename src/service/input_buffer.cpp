// SUB_Parse_SendData: appends a piece of text to a handle's input buffer,
// after the line-break rewrite, growing the buffer to exactly what it holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/grow_exactly.h"
#include "common/held_text.h"
#include "qeb_subparse.h"
#include "service/line_breaks.h"
#include "service/service_messages.h"
#include "service/slot_access.h"

namespace qeb {
namespace {

struct PaddedBuffer {
    const uint8_t *buffer;
    uint32_t capacity;
};
// One entry per slot of subProtocol, each guarded by its slot's lock.
PaddedBuffer paddedBuffers[SUB_PARSE_MAX_HANDLES];

// The index of the slot in subProtocol, or -1 for any other slot. Compared
// as addresses: a caller's slot lies in no array of the library's.
int tableIndex(const SubProtocolSlot &slot) {
    const auto address = reinterpret_cast<std::uintptr_t>(&slot);
    const auto first = reinterpret_cast<std::uintptr_t>(&subProtocol[0]);
    if (address < first || address >= first + sizeof subProtocol) return -1;
    const std::uintptr_t offset = address - first;
    return offset % sizeof(SubProtocolSlot) == 0 ? static_cast<int>(offset / sizeof(SubProtocolSlot)) : -1;
}

// Grows the input buffer to exactly `needed` bytes (plus the spare bytes the
// document parse writes its terminator into). On failure everything held is
// released and the buffer is left empty.
bool growInputBuffer(SubProtocolSlot &slot, uint64_t needed, uint32_t pieceLength) {
    if (needed <= UINT32_MAX && growExactly(&slot.dataBuf, static_cast<std::size_t>(needed) + kHeldTextPadding)) {
        slot.dataCapacity = static_cast<uint32_t>(needed);
        rememberPaddedBuffer(slot);
        return true;
    }
    std::free(slot.dataBuf);
    slot.dataBuf = nullptr;
    slot.dataLength = 0;
    slot.dataCapacity = 0;
    rememberPaddedBuffer(slot);
    std::printf(msg::kGrowFailed, static_cast<int>(pieceLength));
    return false;
}

int32_t appendPiece(SubProtocolSlot &slot, uint8_t *piece, uint32_t length) {
    if (!slotInUseChecked(slot)) return -1;
    if (length == 0) {
        std::puts(msg::kZeroLength);
        return -1;
    }
    if (slot.readCallback != nullptr) {
        std::puts(msg::kDataWithCallback);
        return -1;
    }
    rewriteLineBreaks(piece, length);
    const uint64_t needed = static_cast<uint64_t>(slot.dataLength) + length;
    if (needed > slot.dataCapacity && !growInputBuffer(slot, needed, length)) return -1;
    std::memcpy(slot.dataBuf + slot.dataLength, piece, length);
    slot.dataLength += length;
    return 0;
}

}  // namespace

void rememberPaddedBuffer(const SubProtocolSlot &slot) {
    const int index = tableIndex(slot);
    if (index >= 0) paddedBuffers[index] = {slot.dataBuf, slot.dataCapacity};
}

bool hasPaddedBuffer(const SubProtocolSlot &slot) {
    const int index = tableIndex(slot);
    return index >= 0 && slot.dataBuf != nullptr && paddedBuffers[index].buffer == slot.dataBuf &&
           paddedBuffers[index].capacity == slot.dataCapacity;
}

}  // namespace qeb

using namespace qeb;

extern "C" int32_t SUB_Parse_SendData(uint32_t handle, void *data, uint32_t length) {
    static const char kName[] = "SUB_Parse_SendData";
    if (!handleAndStateValid(kName, handle, {line::kSendBadHandle, line::kSendNotInited})) return -1;
    if (!pointerArgumentValid(data, kName, line::kSendDataNull)) return -1;
    SubProtocolSlot &slot = subProtocol[handle];
    SlotLock guard(slot);
    return appendPiece(slot, static_cast<uint8_t *>(data), length);
}
