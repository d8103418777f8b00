// The table of handle slots and the lifecycle entry points: set-up and
// tear-down of the table, opening and closing handles, reset and the quit
// flag. Relies on the TTML parse function as the parser of type 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/held_text.h"
#include "qeb_subparse.h"
#include "service/service_messages.h"
#include "service/slot_access.h"

SubProtocolSlot subProtocol[SUB_PARSE_MAX_HANDLES];
int32_t g_subParseInited = 0;

namespace qeb {
namespace {

constexpr uint32_t kInitialDataCapacity = 16384;
constexpr uint32_t kInitialEntries = 256;
constexpr int32_t kTtmlType = 0;

bool libraryInited() { return g_subParseInited != 0; }

// Claims the free slot with the lowest index and returns it with its lock
// held, or -1. At most one slot lock is held at any time while searching.
int claimFreeSlot() {
    for (int index = 0; index < SUB_PARSE_MAX_HANDLES; ++index) {
        SubProtocolSlot &slot = subProtocol[index];
        pthread_mutex_lock(&slot.lock);
        if (!slotInUse(slot)) return index;
        pthread_mutex_unlock(&slot.lock);
    }
    return -1;
}

SubParseFn parseFunctionForType(int32_t subType) {
    return subType == kTtmlType ? TTML_Parse : nullptr;
}

// Allocates the input buffer and both arrays, all zeroed entries; on any
// failure releases what succeeded and leaves the three pointers null.
bool allocateSlotBuffers(SubProtocolSlot &slot) {
    slot.dataBuf = static_cast<uint8_t *>(std::malloc(kInitialDataCapacity + kHeldTextPadding));
    slot.keyValues = static_cast<SubKeyValue *>(std::calloc(kInitialEntries, sizeof(SubKeyValue)));
    slot.nodes = static_cast<SubNode *>(std::calloc(kInitialEntries, sizeof(SubNode)));
    if (slot.dataBuf != nullptr && slot.keyValues != nullptr && slot.nodes != nullptr) return true;
    std::free(slot.dataBuf);
    std::free(slot.keyValues);
    std::free(slot.nodes);
    slot.dataBuf = nullptr;
    slot.keyValues = nullptr;
    slot.nodes = nullptr;
    return false;
}

void releaseSlotBuffers(SubProtocolSlot &slot) {
    std::free(slot.dataBuf);
    if (slot.nodes != nullptr) {
        for (uint32_t i = 0; i < slot.nodeCapacity; ++i) std::free(slot.nodes[i].text);
        std::free(slot.nodes);
    }
    if (slot.keyValues != nullptr) {
        for (uint32_t i = 0; i < slot.keyValueCapacity; ++i) {
            std::free(slot.keyValues[i].key);
            std::free(slot.keyValues[i].value);
        }
        std::free(slot.keyValues);
    }
    slot.dataBuf = nullptr;
    slot.nodes = nullptr;
    slot.keyValues = nullptr;
    rememberPaddedBuffer(slot);
}

// Makes a claimed slot (its lock held) a handle for the caller's stream: the
// type's parse function, the first buffers and capacities, the caller's
// attributes. A read callback (the TTML reader takes none) and a type
// without a parse function are refused before anything is allocated.
int32_t openClaimedSlot(SubProtocolSlot &slot, int index, const SubCreateAttr &attr, uint32_t *outHandle) {
    slot.parseFn = parseFunctionForType(attr.subType);
    if (attr.readCallback != nullptr) {
        std::puts(msg::kCallbackWithTtml);
        return -1;
    }
    if (slot.parseFn == nullptr) {
        std::puts(msg::kNoParseFunction);
        return -1;
    }
    if (!allocateSlotBuffers(slot)) {
        std::puts(msg::kMallocFailed);
        return -1;
    }
    slot.dataLength = 0;
    slot.dataCapacity = kInitialDataCapacity;
    rememberPaddedBuffer(slot);
    slot.keyValueCapacity = kInitialEntries;
    slot.keyValueCount = 0;
    slot.nodeCapacity = kInitialEntries;
    slot.nodeCount = 0;
    slot.subType = attr.subType;
    slot.readCallback = attr.readCallback;
    slot.readCallbackArg = attr.readCallbackArg;
    slot.timeOffsetMs = attr.timeOffsetMs;
    slot.userValue = attr.userValue;
    setSlotInUse(slot, true);
    setQuitRequested(slot, false);
    *outHandle = static_cast<uint32_t>(index);
    return 0;
}

}  // namespace

bool handleAndStateValid(const char *entryPoint, uint32_t handle, CheckLines lines) {
    if (handle >= SUB_PARSE_MAX_HANDLES) {
        std::printf(msg::kInvalidHandle, entryPoint, lines.badHandle, static_cast<int>(handle));
        return false;
    }
    if (!libraryInited()) {
        std::printf(msg::kNotInited, entryPoint, lines.notInited);
        return false;
    }
    return true;
}

bool pointerArgumentValid(const void *pointer, const char *entryPoint, int checkLine) {
    if (pointer != nullptr) return true;
    std::printf(msg::kNullPointer, entryPoint, checkLine);
    return false;
}

bool slotInUseChecked(const SubProtocolSlot &slot) {
    if (slotInUse(slot)) return true;
    std::puts(msg::kNotInUse);
    return false;
}

}  // namespace qeb

using namespace qeb;

extern "C" int32_t SUB_Parse_Init(void) {
    if (libraryInited()) return 0;
    std::memset(static_cast<void *>(subProtocol), 0, sizeof(subProtocol));
    for (SubProtocolSlot &slot : subProtocol) pthread_mutex_init(&slot.lock, nullptr);
    g_subParseInited = 1;
    return 0;
}

extern "C" int32_t SUB_Parse_DeInit(void) {
    if (!libraryInited()) {
        std::printf(msg::kNotInited, "SUB_Parse_DeInit", line::kDeInitNotInited);
        return -1;
    }
    g_subParseInited = 0;
    for (SubProtocolSlot &slot : subProtocol) pthread_mutex_destroy(&slot.lock);
    return 0;
}

extern "C" int32_t SUB_Parse_Create(const SubCreateAttr *attr, uint32_t *outHandle) {
    static const char kName[] = "SUB_Parse_Create";
    if (!pointerArgumentValid(attr, kName, line::kCreateAttrNull)) return -1;
    if (!pointerArgumentValid(outHandle, kName, line::kCreateOutHandleNull)) return -1;
    if (!libraryInited()) {
        std::printf(msg::kNotInited, kName, line::kCreateNotInited);
        return -1;
    }
    if (attr->subType != kTtmlType) {
        std::printf(msg::kUnsupportedType, attr->subType);
        return -1;
    }
    const int index = claimFreeSlot();
    if (index < 0) {
        std::printf(msg::kTooManyHandles, SUB_PARSE_MAX_HANDLES);
        return -1;
    }
    SubProtocolSlot &slot = subProtocol[index];
    const int32_t status = openClaimedSlot(slot, index, *attr, outHandle);
    pthread_mutex_unlock(&slot.lock);
    return status;
}

extern "C" int32_t SUB_Parse_Destroy(uint32_t handle) {
    if (!handleAndStateValid("SUB_Parse_Destroy", handle, {line::kDestroyBadHandle, line::kDestroyNotInited}))
        return -1;
    SubProtocolSlot &slot = subProtocol[handle];
    SlotLock guard(slot);
    if (!slotInUseChecked(slot)) return -1;
    releaseSlotBuffers(slot);
    slot.subType = 1;
    slot.readCallback = nullptr;
    slot.readCallbackArg = 0;
    slot.timeOffsetMs = 0;
    slot.userValue = 0;
    setSlotInUse(slot, false);
    return 0;
}

extern "C" int32_t SUB_Parse_Reset(uint32_t handle) {
    if (!handleAndStateValid("SUB_Parse_Reset", handle, {line::kResetBadHandle, line::kResetNotInited}))
        return -1;
    SubProtocolSlot &slot = subProtocol[handle];
    SlotLock guard(slot);
    if (!slotInUseChecked(slot)) return -1;
    slot.dataLength = 0;
    return 0;
}

extern "C" int32_t SUB_Parse_QuickQuitRequest(uint32_t handle) {
    if (!handleAndStateValid("SUB_Parse_QuickQuitRequest", handle, {line::kQuitBadHandle, line::kQuitNotInited}))
        return -1;
    SubProtocolSlot &slot = subProtocol[handle];
    // No lock: this must not wait for a conversion running on the handle.
    if (!slotInUseChecked(slot)) return -1;
    setQuitRequested(slot, true);
    return 0;
}
