// Captures what the library prints on standard output: the descriptor is
// pointed at a temporary file for the capture's lifetime.
#ifndef QEB_TESTS_STDOUT_CAPTURE_H
#define QEB_TESTS_STDOUT_CAPTURE_H

#include <string>
#include <utility>

namespace qeb_test {

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Stops capturing and returns every byte printed since construction.
    std::string finish();

private:
    int savedStdout_ = -1;
    int captureFd_ = -1;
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
