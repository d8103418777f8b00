// The page as it is made, handed on in pieces: a long programme's page is
// many times its document, and held whole (grown by doubling) it would
// cost twice as much again.
#ifndef QEB_TOOLS_PAGE_PAGE_OUT_H
#define QEB_TOOLS_PAGE_PAGE_OUT_H

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace subparse {

using PageSink = std::function<void(const std::string &piece)>;

// The last piece goes on flush(), which the maker calls once the page is
// whole: nothing is handed on from a page left unfinished.
class PageOut {
public:
    explicit PageOut(PageSink sink) : sink_(std::move(sink)) {}
    PageOut(const PageOut &) = delete;
    PageOut &operator=(const PageOut &) = delete;

    template <typename Text>
    PageOut &operator+=(const Text &text) {
        held_ += text;
        if (held_.size() >= kPieceBytes) flush();
        return *this;
    }
    void flush() {
        if (held_.empty()) return;
        sink_(held_);
        held_.clear();
    }

private:
    static constexpr std::size_t kPieceBytes = 1 << 20;
    PageSink sink_;
    std::string held_;
};

}  // namespace subparse

#endif
