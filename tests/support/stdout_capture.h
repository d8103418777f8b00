// Captures what the library prints on standard output: the descriptor is
// pointed at a temporary file (or at /dev/null, when only silence is
// wanted) for the capture's lifetime. The tests compare the bytes, the fuzz
// targets check and drop them run by run, the benchmark discards them.
#ifndef QEB_TESTS_STDOUT_CAPTURE_H
#define QEB_TESTS_STDOUT_CAPTURE_H

#include <string>
#include <utility>

namespace qeb_test {

class StdoutCapture {
public:
    // Kept: the bytes can be read back. Discarded: they go to /dev/null, so
    // a long run pays no growing file for them.
    enum class Printed { Kept, Discarded };

    explicit StdoutCapture(Printed printed = Printed::Kept);
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Returns and forgets every byte printed since construction or the
    // last take(); capturing goes on.
    std::string take();

    // Stops capturing and returns every byte not yet taken.
    std::string finish();

private:
    // Points standard output back where it was; safe to call twice.
    void restore();

    int savedStdout_ = -1;
    int captureFd_ = -1;
    bool kept_ = true;
};

// Runs f and returns what it printed; f's own result goes to *result.
template <typename F, typename R>
std::string printedBy(F &&f, R *result) {
    StdoutCapture capture;
    *result = std::forward<F>(f)();
    return capture.finish();
}

template <typename F>
std::string printedBy(F &&f) {
    StdoutCapture capture;
    std::forward<F>(f)();
    return capture.finish();
}

// Shows control characters as escapes, so failures show line ends.
std::string escaped(const std::string &bytes);

}  // namespace qeb_test

#endif
