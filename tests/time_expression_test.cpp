// Time expressions: both accepted forms, their scan quirks, and the
// refusal messages.
#include "ttml/time_expression.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stdout_capture.h"
#include "support/time_expression_reference.h"

namespace qeb_test {
namespace {

struct TimeCase {
    const char *text;
    int64_t expectedMs;
    const char *printed;
};

const TimeCase kTimeCases[] = {
    // Clock time with frames at 30 per second.
    {"00:00:01:15", 1500, ""},
    {"01:02:03:00", 3723000, ""},
    {"00:00:00:01", 33, ""},
    {"00:00:00:30", 1000, ""},
    {"00:00:00:45", 1500, "ms error check it:45!"},
    {"99:59:59:29", 359999966, ""},
    {"0:0:2:0", 2000, ""},
    {" 1: 2: 3: 4", 3723133, ""},
    {"-1:00:00:00", -3600000, ""},
    {"00:00:-1:00", -1000, ""},
    {"+1:00:00:00", 3600000, ""},
    {"00:00:01:15.5", 1500, ""},
    {"00:00:01:15junk", 1500, ""},
    {"00:00:00:-3", -100, ""},
    // Offset time in seconds with one decimal.
    {"12.5s", 12500, ""},
    {"1.25s", 1200, ""},
    {"2.0", 2000, ""},
    {"1.5ms", 1500, ""},
    {"7.3h", 7300, ""},
    {"-2.5s", -1500, ""},
    {" 3.5s", 3500, ""},
    {"99.9s", 99900, ""},
    // Refusals.
    {"5s", -1, "time format not correct!"},
    {"100.0s", -1, "time format not correct!"},
    {"1.s", -1, "time format not correct!"},
    {"1 .5s", -1, "time format not correct!"},
    {"00:00:05.000", -1, "time format not correct:3!"},
    {"00:05", -1, "time format not correct:2!"},
    {"", -1, "time format not correct:-1!"},
    {"   ", -1, "time format not correct:-1!"},
    {"abc", -1, "time format not correct:0!"},
    {"t1", -1, "time format not correct:0!"},
    {"123:00:00:00", -1, "time format not correct!"},
};

TEST(TimeExpression, Table) {
    for (const TimeCase &c : kTimeCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        int64_t ms = 0;
        const std::string printed = printedBy([&] { return qeb::ParseTimeExpression(c.text); }, &ms);
        EXPECT_EQ(ms, c.expectedMs);
        EXPECT_EQ(printed, c.printed);
        // The reference reading agrees with the table.
        const TimeReading reference = referenceTimeExpression(c.text);
        EXPECT_EQ(reference.ms, c.expectedMs);
        EXPECT_EQ(reference.message, c.printed);
    }
}

}  // namespace
}  // namespace qeb_test
