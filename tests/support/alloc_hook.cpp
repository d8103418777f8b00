// The wrapped heap entry points (linked with -Wl,--wrap=...). Failing
// allocations behave as the real ones do when memory runs out: null from
// the C functions, std::bad_alloc from operator new.
#include "support/alloc_hook.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

// operator new's mangled name follows the width of size_t.
#if SIZE_MAX == UINT32_MAX
#define QEB_WRAP_NEW __wrap__Znwj
#define QEB_WRAP_NEW_ARRAY __wrap__Znaj
#define QEB_REAL_NEW __real__Znwj
#define QEB_REAL_NEW_ARRAY __real__Znaj
#else
#define QEB_WRAP_NEW __wrap__Znwm
#define QEB_WRAP_NEW_ARRAY __wrap__Znam
#define QEB_REAL_NEW __real__Znwm
#define QEB_REAL_NEW_ARRAY __real__Znam
#endif

extern "C" {
void *__real_malloc(std::size_t size);
void *__real_calloc(std::size_t count, std::size_t size);
void *__real_realloc(void *pointer, std::size_t size);
void *QEB_REAL_NEW(std::size_t size);
void *QEB_REAL_NEW_ARRAY(std::size_t size);
}

namespace qeb_test {
namespace {

std::atomic<bool> armed{false};
std::atomic<uint64_t> counted{0};
std::atomic<uint64_t> cHeapCounted{0};
std::atomic<uint64_t> failAtNumber{0};
std::atomic<bool> failureHit{false};

// True when this allocation is the one to fail.
bool countAndDecide(bool cHeap = false) {
    if (!armed.load(std::memory_order_relaxed)) return false;
    if (cHeap) cHeapCounted.fetch_add(1, std::memory_order_relaxed);
    const uint64_t number = counted.fetch_add(1, std::memory_order_relaxed) + 1;
    const uint64_t failAt = failAtNumber.load(std::memory_order_relaxed);
    if (failAt == 0 || number != failAt) return false;
    failureHit.store(true, std::memory_order_relaxed);
    return true;
}

}  // namespace

void armAllocationHook(uint64_t failAt) {
    counted.store(0);
    cHeapCounted.store(0);
    failureHit.store(false);
    failAtNumber.store(failAt);
    armed.store(true);
}

void disarmAllocationHook() { armed.store(false); }
void resumeAllocationHook() { armed.store(true); }
uint64_t allocationsCounted() { return counted.load(); }
uint64_t cHeapAllocationsCounted() { return cHeapCounted.load(); }
bool allocationFailureHit() { return failureHit.load(); }

}  // namespace qeb_test

extern "C" {

void *__wrap_malloc(std::size_t size) { return qeb_test::countAndDecide(true) ? nullptr : __real_malloc(size); }

void *__wrap_calloc(std::size_t count, std::size_t size) {
    return qeb_test::countAndDecide(true) ? nullptr : __real_calloc(count, size);
}

void *__wrap_realloc(void *pointer, std::size_t size) {
    return qeb_test::countAndDecide(true) ? nullptr : __real_realloc(pointer, size);
}

void *QEB_WRAP_NEW(std::size_t size) {
    if (qeb_test::countAndDecide()) throw std::bad_alloc();
    return QEB_REAL_NEW(size);
}

void *QEB_WRAP_NEW_ARRAY(std::size_t size) {
    if (qeb_test::countAndDecide()) throw std::bad_alloc();
    return QEB_REAL_NEW_ARRAY(size);
}

}  // extern "C"
