// A test fixture that starts each test with a freshly initialised library
// and ends it with every handle destroyed and the library torn down, plus
// helpers for the calling sequence a player uses.
#ifndef QEB_TESTS_LIBRARY_FIXTURE_H
#define QEB_TESTS_LIBRARY_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qeb_subparse.h"
#include "support/handed_out.h"

namespace qeb_test {

// What a read cycle prints for a document that does not parse as XML.
constexpr char kXmlRefused[] = "prase xml file error!prase data failed:ffffffff!\n";

// What one read cycle handed out, copied, with everything it printed.
struct ReadResult {
    int32_t status = 0;
    std::vector<Cue> cues;
    std::vector<Pair> pairs;
    std::string printed;
};

std::ostream &operator<<(std::ostream &os, const Cue &cue);
std::ostream &operator<<(std::ostream &os, const Pair &pair);

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a TTML handle with the given offset; fails the test otherwise.
    uint32_t openHandle(int32_t timeOffsetMs = 0);

    // Sends text as one piece (a writable copy); returns the status.
    int32_t send(uint32_t handle, const std::string &text);

    // Runs a read cycle, capturing its output and copying the results.
    ReadResult read(uint32_t handle, int64_t timeBaseMs = 0);

    // Sends a whole document on a fresh handle and reads it back.
    ReadResult convert(const std::string &document, int32_t timeOffsetMs = 0, int64_t timeBaseMs = 0);
};

// Copies the arrays a successful read cycle handed out, checking every
// size against its string and its capacity.
Conversion checkedCopy(const HandedOut &handedOut);

// A TTML document around the given body content.
std::string ttmlDocument(const std::string &bodyContent);

}  // namespace qeb_test

#endif
