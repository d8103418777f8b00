// One handle of the library driven as a player drives it, through the
// public header only. The library prints its messages on standard output;
// for the whole run descriptor 1 holds them in memory instead, drained once
// per call sequence (a document's read cycle, opening, closing, making the
// handle anew), so they never mix into the tool's output and cost no
// system call per piece sent.
// They go on to standard error unless the caller asks otherwise.
#ifndef QEB_TOOLS_PLAYER_LIBRARY_SESSION_H
#define QEB_TOOLS_PLAYER_LIBRARY_SESSION_H

#include <cstdint>
#include <string>

#include "player/records.h"

namespace subparse {

// What one document's read cycle gave.
struct ReadOutcome {
    bool sent = false;       // every piece was accepted by SUB_Parse_SendData
    bool read = false;       // SUB_Parse_ReadSubNodes returned 0
    uint64_t refusedAt = 0;  // offset of the first refused piece when !sent
    Document records;
    std::string messages;  // everything the library printed meanwhile
};

class LibrarySession {
public:
    // Captures standard output first (captureStandardOutput): stray writes
    // to it can never reach the tool's output.
    LibrarySession();
    ~LibrarySession();
    LibrarySession(const LibrarySession &) = delete;
    LibrarySession &operator=(const LibrarySession &) = delete;

    // SUB_Parse_Init and SUB_Parse_Create with the given offset.
    bool open(int32_t timeOffsetMs);
    // SUB_Parse_Destroy and SUB_Parse_DeInit.
    void close();

    // Sends bytes in pieces of chunkBytes and runs one read cycle. The
    // library rewrites line-break tags in the sent bytes in place, so
    // afterwards `bytes` holds exactly what the library held.
    // With echoMessages false the messages are only handed back (lint probes
    // would otherwise repeat what the document itself printed).
    ReadOutcome runDocument(std::string &bytes, uint32_t chunkBytes, int64_t timeBaseMs, bool echoMessages = true);
    // From now on each runDocument frees, once its cues are copied, what
    // the library still holds of the document (its input and cues, several
    // times a long document's size) by making the handle anew with the same
    // offset. Only where no sequence of documents on one handle matters:
    // the cue modes keep theirs.
    void releaseHeldAfterEachDocument() { releaseAfterEach_ = true; }

private:
    bool create();
    void makeHandleAnew();

    bool initialised_ = false;
    bool created_ = false;
    uint32_t handle_ = 0;
    int32_t timeOffsetMs_ = 0;
    bool releaseAfterEach_ = false;
};

// Once per run (later calls change nothing), after the output is open, so
// an output named /dev/stdout still reaches what standard output was:
// points descriptor 1 at an in-memory file (standard error when none can be
// made) and makes stdout fully buffered.
void captureStandardOutput();

// What the library printed since the last drain; the capture starts empty
// again.
std::string drainCapturedOutput();

}  // namespace subparse

#endif
