// The messages of one storing pass, gathered and written to standard output
// in one call per buffer-full: a refused paragraph prints up to three of
// them, and a stdio call per message cost more than reading the paragraph's
// times (bench/README.md). The bytes and their order are those of writing
// each at once, as long as nothing else prints while messages are pending:
// whoever prints directly flushes first.
#ifndef QEB_TTML_PENDING_MESSAGES_H
#define QEB_TTML_PENDING_MESSAGES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace qeb {

class PendingMessages {
public:
    PendingMessages() = default;
    ~PendingMessages() { flush(); }
    PendingMessages(const PendingMessages &) = delete;
    PendingMessages &operator=(const PendingMessages &) = delete;

    void add(const char *text, std::size_t size) {
        if (size > sizeof bytes_ - size_) {
            flush();
            if (size > sizeof bytes_) {
                std::fwrite(text, 1, size, stdout);
                return;
            }
        }
        std::memcpy(bytes_ + size_, text, size);
        size_ += size;
    }
    void add(const char *text) { add(text, std::strlen(text)); }
    template <std::size_t N>
    void addText(const char (&text)[N]) {
        add(text, N - 1);
    }
    void addLine(const char *text) {
        add(text);
        add("\n", 1);
    }

    // What printf's "%lld" gives.
    void addDecimal(int64_t value) {
        char digits[kLongestDecimal];
        char *const end = digits + sizeof digits;
        const char *start = decimalEndingAt(end, value);
        add(start, static_cast<std::size_t>(end - start));
    }

    // The digits of `value` written backwards to end at `end`; returns
    // where they start. Times come from 32-bit sums, so the 64-bit division
    // (a library call on 32-bit ARM) is left for values beyond them.
    static constexpr std::size_t kLongestDecimal = 20;  // "-9223372036854775808"
    static char *decimalEndingAt(char *end, int64_t value) {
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

    // Writes what is pending, before anything printed another way.
    void flush() {
        if (size_ != 0) std::fwrite(bytes_, 1, size_, stdout);
        size_ = 0;
    }

private:
    char bytes_[1024];
    std::size_t size_ = 0;
};

}  // namespace qeb

#endif
