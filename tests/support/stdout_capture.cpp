/*
 * Swaps standard output's descriptor for a capture file or /dev/null, and later puts the original
 * back. Each switch follows a flush, because text still in stdio's buffer would otherwise come out
 * on the wrong side of it. Finishing takes the remaining bytes and then restores, which leaves the
 * destructor nothing to do.
 */
#include "support/stdout_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace qeb_test {
namespace {

int openTarget(StdoutCapture::Printed printed) {
    if (printed == StdoutCapture::Printed::Discarded) return open("/dev/null", O_WRONLY);
    // mkstemp writes the chosen name over the Xs, so this must be a writable array.
    char path[] = "/tmp/qeb_stdout_XXXXXX";
    const int fd = mkstemp(path);
    // The nameless file lives until its last descriptor closes, so no path is left behind.
    if (fd >= 0) unlink(path);
    return fd;
}

}  // namespace

StdoutCapture::StdoutCapture(Printed printed) : kept_(printed == Printed::Kept) {
    std::fflush(stdout);
    captureFd_ = openTarget(printed);
    if (captureFd_ < 0) throw std::runtime_error("no file to capture standard output in");
    savedStdout_ = dup(STDOUT_FILENO);
    if (savedStdout_ < 0 || dup2(captureFd_, STDOUT_FILENO) < 0) throw std::runtime_error("dup of stdout failed");
}

StdoutCapture::~StdoutCapture() { restore(); }

std::string StdoutCapture::take() {
    std::fflush(stdout);
    std::string bytes;
    if (!kept_) return bytes;
    // Printing moved the shared offset, so it equals the number of bytes captured.
    const off_t end = lseek(captureFd_, 0, SEEK_CUR);
    if (end > 0) {
        bytes.resize(static_cast<std::size_t>(end));
        if (pread(captureFd_, &bytes[0], bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("reading the captured output failed");
        }
    }
    // Both descriptors share one offset: the next byte printed lands at 0.
    if (ftruncate(captureFd_, 0) != 0) throw std::runtime_error("clearing the captured output failed");
    // Truncating leaves the offset alone; without the rewind the next output would follow a gap of
    // zero bytes.
    lseek(captureFd_, 0, SEEK_SET);
    return bytes;
}

std::string StdoutCapture::finish() {
    std::string bytes = take();
    restore();
    return bytes;
}

void StdoutCapture::restore() {
    if (savedStdout_ < 0) return;
    std::fflush(stdout);
    dup2(savedStdout_, STDOUT_FILENO);
    close(savedStdout_);
    savedStdout_ = -1;
    close(captureFd_);
    captureFd_ = -1;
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
