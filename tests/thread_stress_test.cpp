// Handles used from many threads at once, as a player's stream threads do.
// Run under ThreadSanitizer in CI, where any data race fails the run; here
// every result is also compared exactly. Each test stops after its rounds
// or its time slice, whichever comes first, so slow builds stay bounded.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "qeb_subparse.h"
#include "support/generated_documents.h"
#include "support/library_fixture.h"
#include "support/stdout_capture.h"

namespace qeb_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeSlice = std::chrono::milliseconds(1500);

// Rounds left while neither the count nor the time slice is used up.
class RoundBudget {
public:
    explicit RoundBudget(int rounds) : rounds_(rounds), deadline_(Clock::now() + kTimeSlice) {}
    bool next() {
        if (done_ > 0 && (done_ >= rounds_ || Clock::now() >= deadline_)) return false;
        ++done_;
        return true;
    }

private:
    int rounds_;
    int done_ = 0;
    Clock::time_point deadline_;
};

// Runs a read cycle and, when it succeeds, compares everything it handed
// out with the document's conversion. Returns the cycle's status.
int32_t readAndCompare(uint32_t handle, const GeneratedDocument &document, int64_t timeBaseMs = 0) {
    const HandedOut handedOut = readSubNodes(handle, timeBaseMs);
    if (handedOut.status != 0) return handedOut.status;
    const Conversion got = checkedCopy(handedOut);
    EXPECT_EQ(got.cues, document.expected.cues);
    EXPECT_EQ(got.pairs, document.expected.pairs);
    return handedOut.status;
}

// Sends the document in pieces of pieceSize and reads it back, comparing
// everything. Called from worker threads: no output capture in here.
void sendAndCheck(uint32_t handle, const GeneratedDocument &document, std::size_t pieceSize, int64_t timeBaseMs = 0) {
    for (const std::string &text : piecesOf(document.text, pieceSize)) {
        std::vector<char> piece(text.begin(), text.end());
        ASSERT_EQ(SUB_Parse_SendData(handle, piece.data(), static_cast<uint32_t>(piece.size())), 0);
    }
    EXPECT_EQ(readAndCompare(handle, document, timeBaseMs), 0);
}

std::string repeatedLine(const std::string &line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

uint32_t createHandle(int32_t timeOffsetMs = 0) {
    SubCreateAttr attr{};
    attr.timeOffsetMs = timeOffsetMs;
    uint32_t handle = UINT32_MAX;
    EXPECT_EQ(SUB_Parse_Create(&attr, &handle), 0);
    return handle;
}

class ThreadStressTest : public LibraryTest {};

TEST_F(ThreadStressTest, SixteenHandlesConvertInPiecesInParallel) {
    StdoutCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < SUB_PARSE_MAX_HANDLES; ++t) {
        threads.emplace_back([t] {
            const int32_t offset = 100 * t;
            const uint32_t handle = createHandle(offset);
            RoundBudget budget(40);
            for (int round = 0; budget.next(); ++round) {
                const int64_t timeBase = 1000 * round;
                const GeneratedDocument document = timedParagraphs(
                    {static_cast<std::size_t>(3 + (t + round) % 11), static_cast<std::size_t>(t * 7), 5, t % 2 == 0,
                     offset, timeBase});
                sendAndCheck(handle, document, static_cast<std::size_t>(17 + 13 * t + round), timeBase);
            }
            EXPECT_EQ(SUB_Parse_Destroy(handle), 0);
        });
    }
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(capture.finish(), "");
}

TEST_F(ThreadStressTest, ThirtyTwoConcurrentCreatesGetSixteenDistinctHandles) {
    constexpr int kCreators = 32;
    RoundBudget budget(20);
    while (budget.next()) {
        std::atomic<int> ready{0};
        std::vector<int32_t> statuses(kCreators, 99);
        std::vector<uint32_t> handles(kCreators, UINT32_MAX);
        StdoutCapture capture;
        std::vector<std::thread> threads;
        for (int c = 0; c < kCreators; ++c) {
            threads.emplace_back([&, c] {
                ready.fetch_add(1);
                while (ready.load() < kCreators) std::this_thread::yield();
                SubCreateAttr attr{};
                statuses[c] = SUB_Parse_Create(&attr, &handles[c]);
            });
        }
        for (std::thread &thread : threads) thread.join();
        const std::string printed = capture.finish();

        std::set<uint32_t> opened;
        std::string expectedPrinted;
        for (int c = 0; c < kCreators; ++c) {
            if (statuses[c] == 0) {
                opened.insert(handles[c]);
            } else {
                EXPECT_EQ(statuses[c], -1);
                EXPECT_EQ(handles[c], UINT32_MAX);
                expectedPrinted += "the sub num is max:16\n";
            }
        }
        EXPECT_EQ(opened.size(), 16u);
        EXPECT_EQ(opened.empty() ? 0u : *opened.rbegin(), 15u);
        EXPECT_EQ(printed, expectedPrinted);
        for (uint32_t handle : opened) EXPECT_EQ(SUB_Parse_Destroy(handle), 0);
    }
}

// With the slot's lock held elsewhere, as during a conversion, the quit
// request still returns at once.
TEST_F(ThreadStressTest, QuickQuitRequestDoesNotWaitForTheSlotsLock) {
    const uint32_t handle = openHandle();
    SubProtocolSlot &slot = subProtocol[handle];
    pthread_mutex_lock(&slot.lock);
    std::atomic<bool> returned{false};
    std::atomic<int32_t> status{99};
    std::thread requester([&] {
        status = SUB_Parse_QuickQuitRequest(handle);
        returned = true;
    });
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (!returned && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool returnedWhileLocked = returned;
    pthread_mutex_unlock(&slot.lock);
    requester.join();
    EXPECT_TRUE(returnedWhileLocked);
    EXPECT_EQ(status.load(), 0);
    EXPECT_EQ(__atomic_load_n(&slot.quitRequested, __ATOMIC_ACQUIRE), 1u);
}

// Where a read cycle's parse function stands in its handshake with the
// thread that raises the quit request while it runs.
std::atomic<int> conversionStep{0};
enum : int { kIdle, kParsing, kChecked };

// TTML_Parse, entered only after the other thread has checked the slot's
// lock and raised its request, so the request falls inside the conversion.
int32_t parseAfterTheChecks(SubProtocolSlot *slot, SubReadCallback readCallback, int64_t timeBaseMs) {
    conversionStep = kParsing;
    while (conversionStep != kChecked) std::this_thread::yield();
    return TTML_Parse(slot, readCallback, timeBaseMs);
}

// The request raised while a read cycle converts a large document on the
// same handle: the cycle holds the slot's lock once in its parse function,
// both calls succeed, and the conversion, run with the flag raised,
// finishes with its full result.
TEST_F(ThreadStressTest, QuickQuitRequestDuringALargeConversion) {
    const uint32_t handle = openHandle();
    SubProtocolSlot &slot = subProtocol[handle];
    slot.parseFn = &parseAfterTheChecks;
    conversionStep = kIdle;
    const GeneratedDocument large = timedParagraphs({20000});
    std::atomic<bool> converted{false};
    StdoutCapture capture;
    std::thread converter([&] {
        sendAndCheck(handle, large, large.text.size());
        converted = true;
    });
    while (conversionStep != kParsing && !converted) std::this_thread::yield();
    EXPECT_EQ(conversionStep.load(), kParsing) << "the read cycle never reached its parse function";
    const int locked = pthread_mutex_trylock(&slot.lock);
    if (locked == 0) pthread_mutex_unlock(&slot.lock);
    EXPECT_EQ(locked, EBUSY) << "the conversion runs without the slot's lock";
    EXPECT_EQ(SUB_Parse_QuickQuitRequest(handle), 0);
    conversionStep = kChecked;
    converter.join();
    EXPECT_EQ(capture.finish(), "");
    EXPECT_EQ(__atomic_load_n(&slot.quitRequested, __ATOMIC_ACQUIRE), 1u);
}

// Calls on one handle from two threads: one sends a whole document and
// reads it back, the other resets the handle, round after round. The
// slot's lock makes each call whole, so a read converts the whole document
// or finds no data; under ThreadSanitizer a call that skips the lock is a
// reported race.
TEST_F(ThreadStressTest, SendAndReadWhileAnotherThreadResetsTheSameHandle) {
    const uint32_t handle = openHandle();
    const GeneratedDocument document = timedParagraphs({5});
    std::atomic<bool> reading{true};
    int emptyReads = 0;
    StdoutCapture capture;
    std::thread resetter([&] {
        while (reading) EXPECT_EQ(SUB_Parse_Reset(handle), 0);
    });
    RoundBudget budget(500);
    while (budget.next()) {
        std::vector<char> piece(document.text.begin(), document.text.end());
        EXPECT_EQ(SUB_Parse_SendData(handle, piece.data(), static_cast<uint32_t>(piece.size())), 0);
        const int32_t status = readAndCompare(handle, document);
        if (status != 0) {
            EXPECT_EQ(status, -1);
            ++emptyReads;
        }
    }
    reading = false;
    resetter.join();
    EXPECT_EQ(capture.finish(), repeatedLine("no data here!\n", emptyReads));
}

// One thread converts round after round while another destroys the handle
// once the first round is done: every call before the destruction
// completes, the first after it is refused, and nothing else happens. The
// arrays a read hands out die with the handle, so only the counts are
// compared here.
TEST_F(ThreadStressTest, DestroyWhileAnotherThreadConvertsOnTheSameHandle) {
    const uint32_t handle = openHandle();
    const GeneratedDocument document = timedParagraphs({5});
    std::atomic<int> roundsDone{0};
    std::atomic<bool> refused{false};
    StdoutCapture capture;
    std::thread destroyer([&] {
        while (roundsDone == 0 && !refused) std::this_thread::yield();
        EXPECT_EQ(SUB_Parse_Destroy(handle), 0);
    });
    for (;;) {
        std::vector<char> piece(document.text.begin(), document.text.end());
        if (SUB_Parse_SendData(handle, piece.data(), static_cast<uint32_t>(piece.size())) != 0) break;
        const HandedOut handedOut = readSubNodes(handle);
        if (handedOut.status != 0) break;
        EXPECT_EQ(handedOut.nodeCount, document.expected.cues.size());
        EXPECT_EQ(handedOut.pairCount, document.expected.pairs.size());
        ++roundsDone;
    }
    refused = true;
    destroyer.join();
    EXPECT_EQ(capture.finish(), "protocol not in use!\n");
    EXPECT_GE(roundsDone.load(), 1);
}

TEST_F(ThreadStressTest, DestroyAndCreateCycleWhileOtherHandlesConvert) {
    constexpr int kConverters = 8;
    constexpr int kCyclers = 4;
    StdoutCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kConverters; ++t) {
        threads.emplace_back([t] {
            const uint32_t handle = createHandle();
            RoundBudget budget(30);
            for (int round = 0; budget.next(); ++round)
                sendAndCheck(handle, timedParagraphs({static_cast<std::size_t>(50 + t + round)}), 4096);
            EXPECT_EQ(SUB_Parse_Destroy(handle), 0);
        });
    }
    for (int t = 0; t < kCyclers; ++t) {
        threads.emplace_back([t] {
            RoundBudget budget(200);
            for (int round = 0; budget.next(); ++round) {
                const uint32_t handle = createHandle(t);
                if (handle >= SUB_PARSE_MAX_HANDLES) return;
                sendAndCheck(handle, timedParagraphs({2, 0, 0, false, t}), 64);
                EXPECT_EQ(SUB_Parse_Destroy(handle), 0);
            }
        });
    }
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(capture.finish(), "");
    for (const SubProtocolSlot &slot : subProtocol) EXPECT_EQ(slot.inUse, 0u);
}

}  // namespace
}  // namespace qeb_test
