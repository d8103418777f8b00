// Time expressions: both accepted forms, their scan quirks, and the
// refusal messages.
#include "ttml/time_expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// All strings of up to `maxLength` characters over `alphabet`.
std::vector<std::string> allStrings(const std::string &alphabet, std::size_t maxLength) {
    std::vector<std::string> strings{""};
    for (std::size_t begin = 0, length = 1; length <= maxLength; ++length) {
        const std::size_t end = strings.size();
        for (std::size_t i = begin; i < end; ++i)
            for (char c : alphabet) strings.push_back(strings[i] + c);
        begin = end;
    }
    return strings;
}

// Whole clock and offset forms built from field texts that probe each
// quirk: widths, signs, blanks, values past the field's range.
std::vector<std::string> longForms() {
    const char *const fields[] = {"00", "07", "30", "31", "45", "99", "5", " 5", "+5", "-5", "-", "123", "x"};
    std::vector<std::string> forms;
    for (const char *h : fields)
        for (const char *m : fields)
            for (const char *s : fields)
                for (const char *f : {"00", "29", "30", "31", "99", "+9", "-3", " 7", "1", "", "5x", "15.5"})
                    forms.push_back(std::string(h) + ":" + m + ":" + s + ":" + f);
    for (const char *s : fields)
        for (const char *t : {"0", "5", "9", "25", "-", "+", "+5", " 5", "", "x"})
            for (const char *unit : {"s", "ms", "h", "", " s", ".5s"}) forms.push_back(std::string(s) + "." + t + unit);
    // Every white-space byte of the C locale, and bytes that are white space
    // only in other locales.
    for (const char *space : {"\n", "\v", "\f", "\r", "\x85", "\xa0", "\x1c"}) {
        forms.push_back(std::string(space) + "1:2:3:4");
        forms.push_back("1:" + std::string(space) + "2:3:4");
        forms.push_back(std::string(space) + "1.5s");
        forms.push_back("1." + std::string(space) + "5s");
        forms.push_back(std::string(space));
    }
    return forms;
}

// The library's reading of each input is the reference's (sscanf's): same
// value, same message. Inputs run in batches under one capture; a batch that
// differs is rerun input by input to name the inputs that differ.
void expectReadAsReference(const std::vector<std::string> &inputs) {
    constexpr std::size_t kBatch = 4096;
    for (std::size_t first = 0; first < inputs.size(); first += kBatch) {
        const std::size_t last = std::min(first + kBatch, inputs.size());
        std::vector<int64_t> values(last - first);
        std::string printed;
        {
            StdoutCapture capture;
            for (std::size_t i = first; i < last; ++i) values[i - first] = qeb::ParseTimeExpression(inputs[i].c_str());
            printed = capture.finish();
        }
        std::string expectedPrinted;
        bool valuesAgree = true;
        for (std::size_t i = first; i < last; ++i) {
            const TimeReading reference = referenceTimeExpression(inputs[i].c_str());
            expectedPrinted += reference.message;
            valuesAgree = valuesAgree && reference.ms == values[i - first];
        }
        if (valuesAgree && printed == expectedPrinted) continue;
        int reported = 0;
        for (std::size_t i = first; i < last && reported < 20; ++i) {
            int64_t ms = 0;
            const std::string message = printedBy([&] { return qeb::ParseTimeExpression(inputs[i].c_str()); }, &ms);
            const TimeReading reference = referenceTimeExpression(inputs[i].c_str());
            if (ms == reference.ms && message == reference.message) continue;
            ++reported;
            ADD_FAILURE() << "\"" << escaped(inputs[i]) << "\": " << ms << " \"" << message << "\", sscanf reads "
                          << reference.ms << " \"" << reference.message << "\"";
        }
        ASSERT_GT(reported, 0) << "the batch from input " << first << " differs only when run as a whole";
    }
}

TEST(TimeExpression, ReadsEveryShortInputAsSscanfDoes) {
    const std::vector<std::string> inputs = allStrings("037:.s+- \tx", 6);
    ASSERT_EQ(inputs.size(), 1948717u);  // 11^0 + ... + 11^6: the generator made the whole table
    expectReadAsReference(inputs);
}

TEST(TimeExpression, ReadsLongFormsAsSscanfDoes) {
    const std::vector<std::string> inputs = longForms();
    ASSERT_GT(inputs.size(), 20000u);
    expectReadAsReference(inputs);
}

}  // namespace
}  // namespace qeb_test
