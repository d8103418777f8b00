// Drives one library handle. The library's messages collect in stdout's
// buffer and, when that fills, in an in-memory file behind descriptor 1;
// a drain flushes, reads the file from its start and empties it. A piece
// sent therefore costs no system call of the tool's own.
#include "player/library_session.h"

#include <qeb_subparse.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace subparse {
namespace {

constexpr std::size_t kStdoutBufferBytes = 1 << 16;
bool captureStarted = false;
bool captureToMemory = false;

void writeAll(int fd, const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

// A descriptor of an unnamed file that lives as long as it is open.
int anonymousFile() {
    const int memory = ::memfd_create("subparse-messages", MFD_CLOEXEC);
    if (memory >= 0) return memory;
    std::FILE *file = std::tmpfile();
    if (file == nullptr) return -1;
    const int fd = ::dup(fileno(file));
    std::fclose(file);
    return fd;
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

void drainInto(std::string *messages, bool echo) {
    const std::string printed = drainCapturedOutput();
    if (echo) writeAll(STDERR_FILENO, printed);
    *messages += printed;
}

}  // namespace

void captureStandardOutput() {
    if (captureStarted) return;
    captureStarted = true;
    std::fflush(stdout);
    const int file = anonymousFile();
    captureToMemory = file >= 0 && ::dup2(file, STDOUT_FILENO) >= 0;
    if (file >= 0) ::close(file);
    if (!captureToMemory) ::dup2(STDERR_FILENO, STDOUT_FILENO);
    std::setvbuf(stdout, nullptr, _IOFBF, kStdoutBufferBytes);
}

std::string drainCapturedOutput() {
    std::fflush(stdout);
    if (!captureToMemory) return "";
    // Every drain rewinds the file, so its offset is what was written since.
    const off_t written = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    if (written <= 0) return "";
    std::string bytes(static_cast<std::size_t>(written), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t part = ::pread(STDOUT_FILENO, &bytes[got], bytes.size() - got, static_cast<off_t>(got));
        if (part <= 0) break;
        got += static_cast<std::size_t>(part);
    }
    bytes.resize(got);
    // Should emptying fail, the next drain merely repeats these messages.
    const int emptied = ::ftruncate(STDOUT_FILENO, 0);
    static_cast<void>(emptied);
    ::lseek(STDOUT_FILENO, 0, SEEK_SET);
    return bytes;
}

LibrarySession::LibrarySession() { captureStandardOutput(); }

LibrarySession::~LibrarySession() { close(); }

bool LibrarySession::open(int32_t timeOffsetMs) {
    std::string messages;
    initialised_ = SUB_Parse_Init() == 0;
    timeOffsetMs_ = timeOffsetMs;
    if (initialised_) created_ = create();
    drainInto(&messages, true);
    return created_;
}

bool LibrarySession::create() {
    SubCreateAttr attr{};
    attr.subType = 0;
    attr.timeOffsetMs = timeOffsetMs_;
    return SUB_Parse_Create(&attr, &handle_) == 0;
}

void LibrarySession::makeHandleAnew() {
    if (!created_) return;
    SUB_Parse_Destroy(handle_);
    created_ = create();
}

void LibrarySession::close() {
    std::string ignored;
    if (created_) SUB_Parse_Destroy(handle_);
    if (initialised_) SUB_Parse_DeInit();
    created_ = false;
    initialised_ = false;
    drainInto(&ignored, true);
}

ReadOutcome LibrarySession::runDocument(std::string &bytes, uint32_t chunkBytes, int64_t timeBaseMs,
                                        bool echoMessages) {
    ReadOutcome outcome;
    // One piece at least: bytes the tool holds empty are the library's to
    // refuse, as they would be from a player.
    uint64_t at = 0;
    do {
        const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(chunkBytes, bytes.size() - at));
        if (SUB_Parse_SendData(handle_, &bytes[0] + at, piece) != 0) {
            outcome.refusedAt = at;
            SUB_Parse_Reset(handle_);
            if (releaseAfterEach_) makeHandleAnew();
            drainInto(&outcome.messages, echoMessages);
            return outcome;
        }
        at += piece;
    } while (at < bytes.size());
    outcome.sent = true;

    SubNode *nodes = nullptr;
    SubKeyValue *pairs = nullptr;
    uint32_t nodeCount = 0;
    uint32_t pairCount = 0;
    outcome.read = SUB_Parse_ReadSubNodes(handle_, timeBaseMs, &nodes, &nodeCount, &pairs, &pairCount) == 0;
    if (outcome.read) outcome.records = copied(nodes, nodeCount, pairs, pairCount);
    if (releaseAfterEach_) makeHandleAnew();
    drainInto(&outcome.messages, echoMessages);
    return outcome;
}

}  // namespace subparse
