// Exact-size growth of heap buffers, shared by both subsystems: buffers grow
// to precisely the size asked for, never with a reserve, and a failed growth
// leaves the old buffer in place for the caller to keep or release.
#ifndef QEB_COMMON_GROW_EXACTLY_H
#define QEB_COMMON_GROW_EXACTLY_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace qeb {

// Grows *buffer to exactly newBytes, keeping its content. On failure returns
// false and *buffer still points to the old storage.
template <typename T>
bool growExactly(T **buffer, std::size_t newBytes) {
    void *grown = std::realloc(*buffer, newBytes);
    if (grown == nullptr) return false;
    *buffer = static_cast<T *>(grown);
    return true;
}

// Replaces a string buffer by a fresh one of exactly newBytes. The old
// content is about to be overwritten, so nothing is copied; on failure the
// old buffer stays.
inline bool replaceStringBuffer(char **buffer, uint32_t *capacity, uint32_t newBytes) {
    char *fresh = static_cast<char *>(std::malloc(newBytes));
    if (fresh == nullptr) return false;
    std::free(*buffer);
    *buffer = fresh;
    *capacity = newBytes;
    return true;
}

}  // namespace qeb

#endif
