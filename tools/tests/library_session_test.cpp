// The tool's session over one library handle.
#include <gtest/gtest.h>

#include <string>

#include "player/library_session.h"

namespace subparse {
namespace {

// A handle made anew after each document, to free what the library held,
// keeps the offset the session was opened with, and reads on as before.
TEST(LibrarySession, AHandleMadeAnewKeepsTheOffset) {
    LibrarySession session;
    ASSERT_TRUE(session.open(500));
    session.releaseHeldAfterEachDocument();
    const std::string document =
        "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"00:00:01:00\" end=\"00:00:02:00\">a</p>"
        "</div></body></tt>";
    for (int run = 0; run < 3; ++run) {
        std::string bytes = document;
        const ReadOutcome read = session.runDocument(bytes, static_cast<uint32_t>(bytes.size()), 0, false);
        ASSERT_TRUE(read.sent && read.read) << run << read.messages;
        ASSERT_EQ(read.records.cues.size(), 1u) << run;
        EXPECT_EQ(read.records.cues[0].startMs, 1500) << run;
        EXPECT_EQ(read.messages, "") << run;
    }
    session.close();
}

}  // namespace
}  // namespace subparse
