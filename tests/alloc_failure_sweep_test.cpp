// Allocation failure everywhere: a player's whole workflow runs with the Nth
// allocation failing, for N = 1, 2, 3 ... until it completes without reaching
// N. Each time the failing call must return its status and print the message
// of that allocation, nothing may crash or leak, and afterwards the handle
// (or a new one) must convert the next document exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "qeb_subparse.h"
#include "support/alloc_hook.h"
#include "support/generated_documents.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"

#if defined(__SANITIZE_ADDRESS__)
#define QEB_WITH_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEB_WITH_LEAK_CHECK 1
#endif
#endif
#ifdef QEB_WITH_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace qeb_test {
namespace {

enum class Op { Create, Send, Read, Reset, Destroy };

struct Step {
    Op op;
    std::string piece;             // for Send
    const Conversion *expected;    // for Read
};

struct Outcome {
    int32_t status = 0;
    std::string printed;
    bool failedHere = false;  // the armed allocation failed inside this call
    Conversion results;
};

const char kParseFailed[] = "prase data failed:ffffffff!\n";

std::string growFailedMessage(std::size_t pieceLength) {
    char text[64];
    std::snprintf(text, sizeof text, "remalloc size:%d failed!\n", static_cast<int>(pieceLength));
    return text;
}

// Runs one library call with the hook counting (and maybe failing) and
// everything the test itself allocates left out.
Outcome armedCall(const Step &step, uint32_t *handle) {
    Outcome outcome;
    std::vector<char> piece(step.piece.begin(), step.piece.end());
    SubCreateAttr attr{};
    HandedOut handedOut;
    const bool hitBefore = allocationFailureHit();
    StdoutCapture capture;
    resumeAllocationHook();
    switch (step.op) {
    case Op::Create: outcome.status = SUB_Parse_Create(&attr, handle); break;
    case Op::Send:
        outcome.status = SUB_Parse_SendData(*handle, piece.data(), static_cast<uint32_t>(piece.size()));
        break;
    case Op::Read:
        handedOut = readSubNodes(*handle);
        outcome.status = handedOut.status;
        break;
    case Op::Reset: outcome.status = SUB_Parse_Reset(*handle); break;
    case Op::Destroy: outcome.status = SUB_Parse_Destroy(*handle); break;
    }
    disarmAllocationHook();
    outcome.printed = capture.finish();
    outcome.failedHere = !hitBefore && allocationFailureHit();
    if (step.op == Op::Read && outcome.status == 0) outcome.results = checkedCopy(handedOut);
    return outcome;
}

// What a read cycle hands out when storing one cue failed: the expected
// results without the cue at the first difference.
Conversion withoutCueAtFirstDifference(const Conversion &expected, const Conversion &actual) {
    Conversion reduced = expected;
    std::size_t k = 0;
    while (k < actual.cues.size() && k < expected.cues.size() && actual.cues[k] == expected.cues[k]) ++k;
    if (k < reduced.cues.size()) reduced.cues.erase(reduced.cues.begin() + static_cast<std::ptrdiff_t>(k));
    return reduced;
}

// The index of the first expected pair the actual results do not match.
std::size_t firstDifferingPair(const Conversion &expected, const Conversion &actual) {
    std::size_t j = 0;
    while (j < actual.pairs.size() && j < expected.pairs.size() && actual.pairs[j] == expected.pairs[j]) ++j;
    return j;
}

bool hasCueOf(const Conversion &conversion, int32_t element) {
    for (const Cue &cue : conversion.cues) {
        if (cue.elementIndex == element) return true;
    }
    return false;
}

// When storing a pair failed: that element's remaining pairs and its cue,
// if it has one, are missing, nothing else.
Conversion withoutElementTailAtFirstDifference(const Conversion &expected, const Conversion &actual) {
    Conversion reduced = expected;
    const std::size_t j = firstDifferingPair(expected, actual);
    if (j >= reduced.pairs.size()) return reduced;
    const int32_t element = reduced.pairs[j].elementIndex;
    auto tailEnd = reduced.pairs.begin() + static_cast<std::ptrdiff_t>(j);
    while (tailEnd != reduced.pairs.end() && tailEnd->elementIndex == element) ++tailEnd;
    reduced.pairs.erase(reduced.pairs.begin() + static_cast<std::ptrdiff_t>(j), tailEnd);
    for (auto cue = reduced.cues.begin(); cue != reduced.cues.end(); ++cue) {
        if (cue->elementIndex == element) {
            reduced.cues.erase(cue);
            break;
        }
    }
    return reduced;
}

void expectSameConversion(const Conversion &actual, const Conversion &expected) {
    EXPECT_EQ(actual.cues, expected.cues);
    EXPECT_EQ(actual.pairs, expected.pairs);
}

// The failing call: its status and message must be those of the allocation
// that failed, and a read cycle that carried on must miss exactly the item.
void expectReportedFailure(const Step &step, const Outcome &outcome) {
    switch (step.op) {
    case Op::Create:
        EXPECT_EQ(outcome.status, -1);
        EXPECT_EQ(outcome.printed, "malloc buffer failed!\n");
        return;
    case Op::Send:
        EXPECT_EQ(outcome.status, -1);
        EXPECT_EQ(outcome.printed, growFailedMessage(step.piece.size()));
        return;
    case Op::Read:
        if (outcome.status != 0) {
            EXPECT_EQ(outcome.status, -1);
            const bool known = outcome.printed == std::string("prase xml file error!") + kParseFailed ||
                               outcome.printed == std::string("realloc buffer failed!") + kParseFailed;
            EXPECT_TRUE(known) << "printed: " << escaped(outcome.printed);
        } else if (outcome.printed == "alloc failed!save sub node failed!\n") {
            expectSameConversion(outcome.results, withoutCueAtFirstDifference(*step.expected, outcome.results));
        } else {
            const std::size_t j = firstDifferingPair(*step.expected, outcome.results);
            if (j >= step.expected->pairs.size()) {
                ADD_FAILURE() << "read cycle succeeded after a failed allocation, printed: " << escaped(outcome.printed);
                return;
            }
            // Pair j failed to store. Its message ends a line only for an
            // element with text, which in these documents is a cue's element.
            const int32_t element = step.expected->pairs[j].elementIndex;
            EXPECT_EQ(outcome.printed, hasCueOf(*step.expected, element) ? "alloc failed!save key vp error!\n"
                                                                          : "alloc failed!save key vp error!")
                << "element " << element;
            expectSameConversion(outcome.results,
                                 withoutElementTailAtFirstDifference(*step.expected, outcome.results));
        }
        return;
    case Op::Reset:
    case Op::Destroy: ADD_FAILURE() << "allocation inside Reset or Destroy"; return;
    }
}

void expectNormalResult(const Step &step, const Outcome &outcome) {
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.printed, "");
    if (step.op == Op::Read) expectSameConversion(outcome.results, *step.expected);
}

class AllocationFailureSweep : public LibraryTest {
protected:
    // After the failure: the handle, or a new one when creation failed,
    // converts a whole document exactly; then everything is closed.
    void expectRecovery(bool haveHandle, uint32_t handle) {
        if (!haveHandle) handle = openHandle();
        ASSERT_EQ(SUB_Parse_Reset(handle), 0);
        ASSERT_EQ(send(handle, recoveryDocument_.text), 0);
        const ReadResult result = read(handle);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.printed, "");
        EXPECT_EQ(result.cues, recoveryDocument_.expected.cues);
        EXPECT_EQ(result.pairs, recoveryDocument_.expected.pairs);
        EXPECT_EQ(SUB_Parse_Destroy(handle), 0);
    }

    GeneratedDocument recoveryDocument_ = timedParagraphs({3, 0, 0, true});
};

TEST_F(AllocationFailureSweep, EveryAllocationOfAWorkflowFailsCleanly) {
    const GeneratedDocument small = timedParagraphs({3, 0, 0, true});
    const GeneratedDocument outgrowing = timedParagraphs({40, 400});     // beyond the 16384 initial bytes
    const GeneratedDocument manyEntries = timedParagraphs({260, 0, 8});  // 260 cues, 523 pairs
    const GeneratedDocument longTexts = timedParagraphs({2, 20000, 20000});
    ASSERT_GT(outgrowing.text.size(), 16384u);

    std::vector<Step> workflow{{Op::Create, "", nullptr}};
    auto sendInPieces = [&workflow](const GeneratedDocument &document, std::size_t pieceSize) {
        for (const std::string &piece : piecesOf(document.text, pieceSize)) workflow.push_back({Op::Send, piece, nullptr});
        workflow.push_back({Op::Read, "", &document.expected});
    };
    sendInPieces(small, 40);
    sendInPieces(outgrowing, 4096);
    sendInPieces(manyEntries, 8192);
    sendInPieces(longTexts, longTexts.text.size());
    workflow.push_back({Op::Send, small.text.substr(0, 100), nullptr});
    workflow.push_back({Op::Reset, "", nullptr});
    sendInPieces(small, small.text.size());
    workflow.push_back({Op::Destroy, "", nullptr});

    std::map<std::string, uint64_t> failuresByMessage;
    uint64_t failAt = 1;
    for (;; ++failAt) {
        SCOPED_TRACE("allocation " + std::to_string(failAt) + " fails");
        armAllocationHook(failAt);
        disarmAllocationHook();
        uint32_t handle = UINT32_MAX;
        bool haveHandle = false;
        bool failed = false;
        for (const Step &step : workflow) {
            const Outcome outcome = armedCall(step, &handle);
            if (outcome.failedHere) {
                expectReportedFailure(step, outcome);
                // Growth messages differ by piece size only; one kind for all.
                ++failuresByMessage[step.op == Op::Send ? "remalloc size:%d failed!\n" : outcome.printed];
                failed = true;
                if (step.op == Op::Create) haveHandle = false;
                break;
            }
            expectNormalResult(step, outcome);
            if (step.op == Op::Create) haveHandle = outcome.status == 0;
            if (step.op == Op::Destroy) haveHandle = false;
        }
        if (!failed) break;
        expectRecovery(haveHandle, handle);
        for (const SubProtocolSlot &slot : subProtocol) ASSERT_EQ(slot.inUse, 0u);
#ifdef QEB_WITH_LEAK_CHECK
        // A full heap scan per point would dominate the run; a leak stays
        // until the next scan, which names the window it came from.
        if (failAt % 64 == 0) ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
        if (HasFailure()) break;  // one broken allocation point is enough to report
    }
    const uint64_t pointsFailed = failAt - 1;
    std::printf("allocation points failed: %llu\n", static_cast<unsigned long long>(pointsFailed));
    // The workflow allocates at least every buffer it is built to grow.
    EXPECT_GT(pointsFailed, 260u + 523u);
    // Every kind of allocation the workflow makes was failed at least once.
    for (const std::string &message :
         {std::string("malloc buffer failed!\n"), std::string("remalloc size:%d failed!\n"), std::string("realloc buffer failed!") + kParseFailed,
          std::string("prase xml file error!") + kParseFailed, std::string("alloc failed!save sub node failed!\n"),
          std::string("alloc failed!save key vp error!\n"), std::string("alloc failed!save key vp error!")}) {
        EXPECT_GT(failuresByMessage[message], 0u) << escaped(message);
    }
    for (const auto &[message, count] : failuresByMessage)
        std::printf("  %llu x %s\n", static_cast<unsigned long long>(count), escaped(message).c_str());
}

}  // namespace
}  // namespace qeb_test

#ifdef QEB_WITH_LEAK_CHECK
// TinyXML 2.6.2 links a node into its parent only after the node's own parse
// returns, so std::bad_alloc thrown inside that parse leaks the node (and
// what it already holds). The library cannot reach those nodes; the leak is
// TinyXML's, reported, and kept out of this check so that every leak of the
// library itself still fails it.
extern "C" const char *__lsan_default_suppressions() { return "leak:TiXmlNode::Identify\n"; }
#endif
