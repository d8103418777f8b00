#include "support/stdout_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace qeb_test {

StdoutCapture::StdoutCapture() {
    std::fflush(stdout);
    char path[] = "/tmp/qeb_stdout_XXXXXX";
    captureFd_ = mkstemp(path);
    if (captureFd_ < 0) throw std::runtime_error("mkstemp failed");
    unlink(path);
    savedStdout_ = dup(STDOUT_FILENO);
    dup2(captureFd_, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
    if (savedStdout_ >= 0) finish();
}

std::string StdoutCapture::finish() {
    std::fflush(stdout);
    dup2(savedStdout_, STDOUT_FILENO);
    close(savedStdout_);
    savedStdout_ = -1;
    std::string bytes;
    lseek(captureFd_, 0, SEEK_SET);
    char chunk[4096];
    ssize_t got;
    while ((got = read(captureFd_, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(got));
    close(captureFd_);
    captureFd_ = -1;
    return bytes;
}

std::string escaped(const std::string &bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace qeb_test
