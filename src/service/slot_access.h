// Shared pieces of the handle-taking entry points: the common checks in
// their fixed order, the slot lock guard and the atomic flag accesses.
#ifndef QEB_SERVICE_SLOT_ACCESS_H
#define QEB_SERVICE_SLOT_ACCESS_H

#include <pthread.h>

#include <cstdint>

#include "qeb_subparse.h"

namespace qeb {

// Holds a slot's lock for the guard's scope, so every path that takes the
// lock leaves it exactly once.
class SlotLock {
public:
    explicit SlotLock(SubProtocolSlot &slot) : mutex_(slot.lock) { pthread_mutex_lock(&mutex_); }
    ~SlotLock() { pthread_mutex_unlock(&mutex_); }
    SlotLock(const SlotLock &) = delete;
    SlotLock &operator=(const SlotLock &) = delete;

private:
    pthread_mutex_t &mutex_;
};

// inUse and quitRequested are read without the lock by
// SUB_Parse_QuickQuitRequest, so every access to them is atomic.
inline bool slotInUse(const SubProtocolSlot &slot) {
    return __atomic_load_n(&slot.inUse, __ATOMIC_ACQUIRE) != 0;
}
inline void setSlotInUse(SubProtocolSlot &slot, bool inUse) {
    __atomic_store_n(&slot.inUse, inUse ? 1u : 0u, __ATOMIC_RELEASE);
}
inline void setQuitRequested(SubProtocolSlot &slot, bool requested) {
    __atomic_store_n(&slot.quitRequested, requested ? 1u : 0u, __ATOMIC_RELEASE);
}

struct CheckLines {
    int badHandle;
    int notInited;
};

// Common checks 1 and 2: handle range, then library state. Prints the
// message of the first that fails; true when both pass.
bool handleAndStateValid(const char *entryPoint, uint32_t handle, CheckLines lines);

// Check of an entry point's pointer arguments; prints on failure.
bool pointerArgumentValid(const void *pointer, const char *entryPoint, int checkLine);

// Common check 5, run with the lock held; prints on failure.
bool slotInUseChecked(const SubProtocolSlot &slot);

}  // namespace qeb

#endif
