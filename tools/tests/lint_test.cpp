// The lint's own read: which time values the library misreads, and the
// findings made from a document, its records and a stand-in probe.
#include "lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace subparse {
namespace {

TEST(TimeValueProblem, NamesWhatTheLibraryDoesNotRead) {
    const struct {
        const char *value;
        const char *problem;
    } cases[] = {
        {"00:00:01:15", ""},
        {"99:59:59:29", ""},
        {"12.5s", ""},
        {"0.0s", ""},
        {"00:00:01:30", "frames run from 00 to 29 at 30 frames a second"},
        {"00:00:01:100", "frames of more than two digits are not read"},
        {"100:00:00:00", "hours of more than two digits are not read"},
        {"00:00:01:15.2", "sub-frames are not read"},
        {"00:00:05.000", "a clock time with a fraction instead of frames is not read (write hh:mm:ss:ff)"},
        {"00:00:05", "a clock time without frames is not read (write hh:mm:ss:ff)"},
        {"2.5h", "an offset in hours is not read: only seconds are (12.5s)"},
        {"2.5m", "an offset in minutes is not read: only seconds are (12.5s)"},
        {"2500ms", "an offset in milliseconds is not read: only seconds are (12.5s)"},
        {"75f", "an offset in frames is not read: only seconds are (12.5s)"},
        {"10000t", "an offset in ticks is not read: only seconds are (12.5s)"},
        {"5s", "seconds without a decimal are not read (write 5.0s)"},
        {"1.25s", "only one decimal is read: the digits after it are dropped"},
        {"100.0s", "more than two digits of seconds are not read (99.9s at most)"},
        {"", "not a TTML time expression"},
        {"2.0", "not a TTML time expression"},
        {"-1.0s", "not a TTML time expression"},
        {"00:05", "not a TTML time expression"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(timeValueProblem(c.value), c.problem) << c.value;
    }
}

struct LintCase {
    const char *name;
    std::string document;
    std::vector<int> cuedElements;
    std::vector<std::string> findings;
};

TEST(LintFindings, OneLinePerFindingWithTheElementNumber) {
    const LintCase cases[] = {
        {"clean", "<tt><body><p begin=\"1.0s\" end=\"2.0s\">Hi</p></body></tt>", {3}, {}},
        {"refused text is probed",
         "<tt><p begin=\"2.0s\" end=\"1.0s\" style=\"s\">Hi</p></tt>",
         {},
         {"element 2 <p>: text \"Hi\" gets no cue: the library said \"probe of <p begin=\\\"2.0s\\\" "
          "end=\\\"1.0s\\\" style=\\\"s\\\">x</p>\""}},
        {"timing on elements without text",
         "<tt begin=\"1.0s\"><div end=\"2.0s\" xml:endTag=\"a\"><p begin=\"1.0s\" end=\"2.0s\">Hi</p></div></tt>",
         {3},
         {"element 1 <tt>: begin=\"1.0s\" on an element without text is kept as a pair only: its children do not "
          "inherit it",
          "element 2 <div>: end=\"2.0s\" on an element without text is kept as a pair only: its children do not "
          "inherit it"}},
        {"names that contain begin or end",
         "<p begin=\"1.0s\" end=\"2.0s\" tts:beginning=\"0.5s\">Hi</p>",
         {1},
         {"element 1 <p>: tts:beginning=\"0.5s\" is read as the cue's begin, since its name contains \"begin\""}},
        {"parameters and dur",
         "<tt ttp:frameRate=\"30\" ttp:tickRate=\"90000\"><p begin=\"1.0s\" dur=\"1.0s\" end=\"2.0s\">Hi</p>"
         "<p ttp:frameRate=\"24\" begin=\"1.0s\" end=\"2.0s\">Ho</p></tt>",
         {2, 3},
         {"element 1 <tt>: ttp:tickRate=\"90000\" is not read: tick times are not understood",
          "element 2 <p>: dur=\"1.0s\" is not read: a cue lasts only from its begin to its end",
          "element 3 <p>: ttp:frameRate=\"24\" is not read: frames always count 30 to the second"}},
        {"values the library misreads",
         "<p begin=\"5s\" end=\"00:00:02:00.5\">Hi</p>",
         {1},
         {"element 1 <p>: begin=\"5s\": seconds without a decimal are not read (write 5.0s)",
          "element 1 <p>: end=\"00:00:02:00.5\": sub-frames are not read"}},
        {"text that is not first",
         "<p begin=\"1.0s\" end=\"2.0s\">Hi <b>there</b> you</p><q><!--c-->lost</q>",
         {1, 2},
         {"element 1 <p>: text \"you\" is not shown: only text that comes first in an element reaches a cue",
          "element 3 <q>: text \"lost\" is not shown: only text that comes first in an element reaches a cue"}},
        {"top-level siblings are walked", "<a/><b>x</b>", {}, {
             "element 2 <b>: text \"x\" gets no cue: the library said \"probe of <b>x</b>\""}},
        {"long text is shortened", "<p>" + std::string(50, 'w') + "</p>", {}, {
             "element 1 <p>: text \"" + std::string(40, 'w') +
             "...\" gets no cue: the library said \"probe of <p>x</p>\""}},
        {"unreadable document", "<p>", {}, {"document: the tool's own read failed: Error reading Element value."}},
    };
    for (const LintCase &c : cases) {
        Document records;
        for (int element : c.cuedElements) records.cues.push_back({0, 1, 1, 1, "", element});
        const Probe probe = [](const std::string &document) { return "probe of " + document + "\n"; };
        EXPECT_EQ(lintFindings(c.document, records, probe), c.findings) << c.name;
    }
}

TEST(LintFindings, ASilentRefusalSaysSo) {
    const Probe silent = [](const std::string &) { return std::string(); };
    EXPECT_EQ(lintFindings("<p>Hi</p>", Document{}, silent),
              std::vector<std::string>{"element 1 <p>: text \"Hi\" gets no cue: the library gave no reason"});
}

}  // namespace
}  // namespace subparse
