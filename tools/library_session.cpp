// Drives one library handle and keeps the library's messages off the tool's
// output: around each call, descriptor 1 points at a temporary file, which
// is read back and copied to standard error.
#include "library_session.h"

#include <qeb_subparse.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace subparse {
namespace {

int savedStdout = -1;

void writeAll(int fd, const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

std::string readFrom(int fd) {
    std::string bytes;
    char block[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got <= 0) break;
        bytes.append(block, static_cast<std::size_t>(got));
    }
    ::lseek(fd, 0, SEEK_SET);
    // Should truncation fail, the next capture merely repeats old messages.
    const int truncated = ::ftruncate(fd, 0);
    static_cast<void>(truncated);
    return bytes;
}

Document copied(const SubNode *nodes, uint32_t nodeCount, const SubKeyValue *pairs, uint32_t pairCount) {
    Document records;
    for (uint32_t i = 0; i < nodeCount; ++i) {
        const SubNode &node = nodes[i];
        records.cues.push_back(
            {node.startMs, node.durationMs, node.textSize, node.textCapacity, node.text, node.elementIndex});
    }
    for (uint32_t i = 0; i < pairCount; ++i) {
        const SubKeyValue &pair = pairs[i];
        records.pairs.push_back({pair.elementIndex, pair.key, pair.keySize, pair.keyCapacity, pair.value,
                                 pair.valueSize, pair.valueCapacity});
    }
    return records;
}

}  // namespace

int divertStandardOutput() {
    if (savedStdout < 0) {
        std::fflush(stdout);
        savedStdout = ::dup(STDOUT_FILENO);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    return savedStdout;
}

LibrarySession::LibrarySession() {
    divertStandardOutput();
    if (std::FILE *file = std::tmpfile()) {
        captureFd_ = ::dup(fileno(file));
        std::fclose(file);
    }
}

LibrarySession::~LibrarySession() {
    close();
    if (captureFd_ >= 0) ::close(captureFd_);
}

template <typename Call>
auto LibrarySession::captured(std::string *messages, bool echo, Call call) -> decltype(call()) {
    std::fflush(stdout);
    if (captureFd_ >= 0) ::dup2(captureFd_, STDOUT_FILENO);
    const auto result = call();
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    if (captureFd_ >= 0) {
        const std::string printed = readFrom(captureFd_);
        if (echo) writeAll(STDERR_FILENO, printed);
        *messages += printed;
    }
    return result;
}

bool LibrarySession::open(int32_t timeOffsetMs) {
    std::string messages;
    initialised_ = captured(&messages, true, [] { return SUB_Parse_Init(); }) == 0;
    if (!initialised_) return false;
    SubCreateAttr attr{};
    attr.subType = 0;
    attr.timeOffsetMs = timeOffsetMs;
    created_ = captured(&messages, true, [&] { return SUB_Parse_Create(&attr, &handle_); }) == 0;
    return created_;
}

void LibrarySession::close() {
    std::string ignored;
    if (created_) captured(&ignored, true, [&] { return SUB_Parse_Destroy(handle_); });
    if (initialised_) captured(&ignored, true, [] { return SUB_Parse_DeInit(); });
    created_ = false;
    initialised_ = false;
}

ReadOutcome LibrarySession::runDocument(std::string &bytes, uint32_t chunkBytes, int64_t timeBaseMs,
                                        bool echoMessages) {
    ReadOutcome outcome;
    // One piece at least, so an empty file reaches the library as a
    // zero-length piece, as it would from a player.
    uint64_t at = 0;
    do {
        const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(chunkBytes, bytes.size() - at));
        char *data = &bytes[0] + at;
        if (captured(&outcome.messages, echoMessages, [&] { return SUB_Parse_SendData(handle_, data, piece); }) != 0) {
            outcome.refusedAt = at;
            captured(&outcome.messages, echoMessages, [&] { return SUB_Parse_Reset(handle_); });
            return outcome;
        }
        at += piece;
    } while (at < bytes.size());
    outcome.sent = true;

    SubNode *nodes = nullptr;
    SubKeyValue *pairs = nullptr;
    uint32_t nodeCount = 0;
    uint32_t pairCount = 0;
    outcome.read = captured(&outcome.messages, echoMessages, [&] {
                       return SUB_Parse_ReadSubNodes(handle_, timeBaseMs, &nodes, &nodeCount, &pairs, &pairCount);
                   }) == 0;
    if (outcome.read) outcome.records = copied(nodes, nodeCount, pairs, pairCount);
    return outcome;
}

}  // namespace subparse
