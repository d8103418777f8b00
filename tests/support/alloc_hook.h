// Test-only allocation hook. Executables linked with qeb_use_alloc_hook()
// route the C heap calls and operator new of every statically linked object
// (the library, TinyXML's nodes, the test code) through here, so a test can
// count allocations or make the Nth one fail, SQLite-style.
//
// Allocations made inside shared libraries (libstdc++'s own string growth,
// for one) are not seen. While armed, every allocation of the test process
// counts, GoogleTest's own included: arm around library calls only and
// assert after disarming.
#ifndef QEB_TESTS_ALLOC_HOOK_H
#define QEB_TESTS_ALLOC_HOOK_H

#include <cstdint>

namespace qeb_test {

// Starts counting from zero; the allocation numbered failAt (1-based) and
// only that one fails. 0 counts without failing.
void armAllocationHook(uint64_t failAt);

// Stops counting and failing.
void disarmAllocationHook();

// Counts and fails on again after disarmAllocationHook(), keeping the count
// and the armed number, so a test can leave its own allocations out.
void resumeAllocationHook();

// Allocations counted since the hook was last armed: all of them, and those
// through the C heap functions only (the library's own; TinyXML uses new).
uint64_t allocationsCounted();
uint64_t cHeapAllocationsCounted();

// Whether the armed failure has happened.
bool allocationFailureHit();

// Counts allocations for its scope.
class AllocationCounter {
public:
    AllocationCounter() { armAllocationHook(0); }
    ~AllocationCounter() { disarmAllocationHook(); }
    uint64_t count() const { return allocationsCounted(); }
};

}  // namespace qeb_test

#endif
