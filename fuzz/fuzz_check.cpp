/*
 * Points standard output at a temporary file, from which take() returns the text gathered so far
 * and then empties it.
 */
#include "fuzz_check.h"

#include <unistd.h>

namespace qeb_fuzz {

PrintedOutput::PrintedOutput() {
    sink_ = std::tmpfile();
    QEB_FUZZ_CHECK(sink_ != nullptr);
    std::fflush(stdout);
    QEB_FUZZ_CHECK(dup2(fileno(sink_), STDOUT_FILENO) >= 0);
}

std::string PrintedOutput::take() {
    std::fflush(stdout);
    const long end = lseek(STDOUT_FILENO, 0, SEEK_CUR);
    std::string printed(end > 0 ? static_cast<std::size_t>(end) : 0, '\0');
    if (!printed.empty()) {
        QEB_FUZZ_CHECK(pread(STDOUT_FILENO, &printed[0], printed.size(), 0) == static_cast<ssize_t>(printed.size()));
    }
    QEB_FUZZ_CHECK(ftruncate(STDOUT_FILENO, 0) == 0);
    // Truncating leaves the offset where it was; without this the next text would follow a run of
    // NULs.
    lseek(STDOUT_FILENO, 0, SEEK_SET);
    return printed;
}

}  // namespace qeb_fuzz
