// The allocation hook itself: it must see the library's heap calls and
// TinyXML's nodes, or the allocation tests built on it prove nothing.
#include "support/alloc_hook.h"

#include <gtest/gtest.h>

#include <string>

#include "qeb_subparse.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"

namespace qeb_test {
namespace {

class AllocHookTest : public LibraryTest {};

TEST_F(AllocHookTest, FailedCreationAllocationIsReported) {
    SubCreateAttr attr{};
    uint32_t handle = 55;
    for (uint64_t failAt = 1; failAt <= 3; ++failAt) {
        SCOPED_TRACE(failAt);
        StdoutCapture capture;
        armAllocationHook(failAt);
        const int32_t status = SUB_Parse_Create(&attr, &handle);
        disarmAllocationHook();
        const std::string printed = capture.finish();
        EXPECT_TRUE(allocationFailureHit());
        EXPECT_EQ(status, -1);
        EXPECT_EQ(printed, "malloc buffer failed!\n");
        EXPECT_EQ(handle, 55u);
        EXPECT_EQ(subProtocol[0].inUse, 0u);
        EXPECT_EQ(subProtocol[0].dataBuf, nullptr);
        EXPECT_EQ(subProtocol[0].nodes, nullptr);
        EXPECT_EQ(subProtocol[0].keyValues, nullptr);
    }
}

TEST_F(AllocHookTest, TinyXmlNodeAllocationFailureIsAParseFailure) {
    const uint32_t handle = openHandle();
    const std::string document = ttmlDocument("<p begin=\"1.0s\" end=\"2.0s\">x</p>");
    ASSERT_EQ(send(handle, document), 0);
    StdoutCapture capture;
    armAllocationHook(1);  // the parse's first node
    const int32_t status = readSubNodes(handle).status;
    disarmAllocationHook();
    const std::string printed = capture.finish();
    EXPECT_TRUE(allocationFailureHit());
    EXPECT_EQ(status, -1);
    EXPECT_EQ(printed, kXmlRefused);
    // The handle converts the next document.
    ASSERT_EQ(send(handle, document), 0);
    EXPECT_EQ(read(handle).cues.size(), 1u);
}

}  // namespace
}  // namespace qeb_test
