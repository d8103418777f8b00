// The cost of a read cycle against the XML parse. Per document, side by
// side: memcpy of its bytes, a bare TinyXML parse and delete of the same
// text, and the full read cycle through the public interface (SendData of the
// whole document, then ReadSubNodes, on one handle). The read cycle's counter
// vs_tinyxml is its total time over that of bare parses timed in the same
// loop, so both see the same machine. tinyxml_rewritten parses the text as
// SendData leaves it (line-break tags rewritten), which is what the read
// cycle itself hands TinyXML.
//
// `--once OPERATION DOCUMENT REPEAT` runs one operation REPEAT times after a
// warm-up instead of the benchmarks, for callgrind and massif (bench/README.md);
// DOCUMENT "br" is the 1 MiB piece of the send_data benchmark.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "documents.h"
#include "qeb_subparse.h"
#include "support/handed_out.h"
#include "support/stdout_capture.h"

namespace qeb_bench {
namespace {

using Clock = std::chrono::steady_clock;

using qeb_test::StdoutCapture;

// A measured document: its text, the numbers of cues and pairs a read
// cycle hands out for it, and the whole expected conversion until one read
// cycle has been checked against it. Then that goes, so the timed runs and
// the heap profile of --once see no more of this program's memory than
// the text.
struct Document {
    std::string text;
    std::size_t cues = 0;
    std::size_t pairs = 0;
    qeb_test::Conversion expected;
    bool checked = false;

    void forgetExpected() { expected = qeb_test::Conversion(); }
};

Document &cachedDocument(const std::string &name) {
    // Built on first use, so a filtered run only builds what it measures.
    static std::map<std::string, std::unique_ptr<Document>> documents;
    std::unique_ptr<Document> &slot = documents[name];
    if (!slot) {
        GeneratedDocument generated;
        if (!documentByName(name, &generated)) {
            std::fprintf(stderr, "unknown document %s\n", name.c_str());
            std::exit(2);
        }
        slot = std::make_unique<Document>();
        slot->text = std::move(generated.text);
        slot->cues = generated.expected.cues.size();
        slot->pairs = generated.expected.pairs.size();
        slot->expected = std::move(generated.expected);
    }
    return *slot;
}

// One handle for a whole benchmark, as a player keeps one per stream.
class Handle {
public:
    Handle() {
        SUB_Parse_Init();
        SubCreateAttr attr{};
        ok_ = SUB_Parse_Create(&attr, &handle_) == 0;
    }
    ~Handle() {
        if (ok_) SUB_Parse_Destroy(handle_);
        SUB_Parse_DeInit();
    }
    bool ok() const { return ok_; }
    uint32_t id() const { return handle_; }

private:
    uint32_t handle_ = 0;
    bool ok_ = false;
};

void copyText(char *destination, const std::string &text) {
    std::memcpy(destination, text.data(), text.size());
    benchmark::ClobberMemory();
}

bool bareParse(const std::string &text) {
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    return !document.Error();
}

bool sendPiece(const Handle &handle, std::vector<char> &piece) {
    const bool sent = SUB_Parse_SendData(handle.id(), piece.data(), static_cast<uint32_t>(piece.size())) == 0;
    SUB_Parse_Reset(handle.id());
    return sent;
}

// The text as SendData leaves it: what the read cycle parses.
std::string rewrittenText(const Handle &handle, const std::string &text) {
    std::vector<char> piece(text.begin(), text.end());
    sendPiece(handle, piece);
    return std::string(piece.begin(), piece.end());
}

bool readCycle(const Handle &handle, std::vector<char> &piece, qeb_test::HandedOut *handedOut) {
    if (SUB_Parse_SendData(handle.id(), piece.data(), static_cast<uint32_t>(piece.size())) != 0) return false;
    *handedOut = qeb_test::readSubNodes(handle.id());
    return handedOut->status == 0;
}

// The measured calls, kept out of line so that callgrind can collect exactly
// their instructions (--toggle-collect='qeb_bench::*measured*'), and not
// those of a warm-up run of the same operation.
__attribute__((noinline)) void measuredMemcpy(char *destination, const std::string &text) {
    copyText(destination, text);
}
__attribute__((noinline)) bool measuredBareParse(const std::string &text) { return bareParse(text); }
__attribute__((noinline)) bool measuredReadCycle(const Handle &handle, std::vector<char> &piece,
                                                  qeb_test::HandedOut *handedOut) {
    return readCycle(handle, piece, handedOut);
}
__attribute__((noinline)) bool measuredSendData(const Handle &handle, std::vector<char> &piece) {
    return sendPiece(handle, piece);
}

bool sameCounts(const qeb_test::HandedOut &handedOut, const Document &document) {
    return handedOut.status == 0 && handedOut.nodeCount == document.cues && handedOut.pairCount == document.pairs;
}

// Whether a read cycle handed out what the document should give: exactly
// the expected conversion the first time, as many cues and pairs later.
bool handsOut(const qeb_test::HandedOut &handedOut, Document &document) {
    if (document.checked) return sameCounts(handedOut, document);
    if (handedOut.status != 0 || !(qeb_test::conversionOf(handedOut) == document.expected)) return false;
    document.checked = true;
    document.forgetExpected();
    return true;
}

// SendData rewrites the caller's bytes in place, so every cycle gets the
// original text back first, outside the measured time.
void restore(std::vector<char> &piece, const std::string &text) { std::memcpy(piece.data(), text.data(), text.size()); }

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void setSizeCounters(benchmark::State &state, const Document &document) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.text.size()));
    state.counters["bytes"] = static_cast<double>(document.text.size());
    state.counters["cues"] = static_cast<double>(document.cues);
}

void benchMemcpy(benchmark::State &state, const std::string &name) {
    const Document &document = cachedDocument(name);
    std::vector<char> destination(document.text.size());
    for (auto _ : state) measuredMemcpy(destination.data(), document.text);
    setSizeCounters(state, document);
}

void benchBareParse(benchmark::State &state, const std::string &name, bool rewritten) {
    const Document &document = cachedDocument(name);
    std::string text = document.text;
    if (rewritten) {
        Handle handle;
        text = rewrittenText(handle, document.text);
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool parsed = measuredBareParse(text);
        state.SetIterationTime(secondsSince(start));
        if (!parsed) {
            state.SkipWithError("TinyXML refused the document");
            break;
        }
    }
    setSizeCounters(state, document);
}

void benchReadCycle(benchmark::State &state, const std::string &name) {
    Document &document = cachedDocument(name);
    Handle handle;
    if (!handle.ok()) {
        state.SkipWithError("no handle");
        return;
    }
    std::vector<char> piece(document.text.size());
    double readSeconds = 0;
    double bareSeconds = 0;
    StdoutCapture quiet(StdoutCapture::Printed::Discarded);
    for (auto _ : state) {
        // Each timed call follows an untimed one of its own kind: a read
        // cycle right after a bare parse would pay for the heap's
        // consolidation of that parse's tree, which is not its own cost.
        qeb_test::HandedOut handedOut;
        restore(piece, document.text);
        readCycle(handle, piece, &handedOut);
        restore(piece, document.text);
        Clock::time_point start = Clock::now();
        const bool read = measuredReadCycle(handle, piece, &handedOut);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        readSeconds += seconds;
        if (!read || !handsOut(handedOut, document)) {
            state.SkipWithError("the read cycle did not hand out the document's cues and pairs");
            break;
        }
        bareParse(document.text);
        start = Clock::now();
        measuredBareParse(document.text);
        bareSeconds += secondsSince(start);
    }
    setSizeCounters(state, document);
    if (bareSeconds > 0) state.counters["vs_tinyxml"] = readSeconds / bareSeconds;
    const std::size_t cues = document.cues;
    if (state.iterations() > 0 && cues > 0) {
        state.counters["ns_per_cue"] =
            readSeconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(cues));
    }
}

constexpr std::size_t kLineBreakPieceBytes = 1u << 20;
constexpr uint32_t kLineBreakTags = 10000;

const std::string &linePiece() {
    static const std::string piece = lineBreakPiece(kLineBreakPieceBytes, kLineBreakTags);
    return piece;
}

// SendData of one 1 MiB piece with 10 000 line-break tags (and a Reset, so
// the buffer does not grow), against memcpy of the same piece timed in the
// same loop: counter vs_memcpy.
void benchSendData(benchmark::State &state) {
    const std::string &text = linePiece();
    Handle handle;
    if (!handle.ok()) {
        state.SkipWithError("no handle");
        return;
    }
    StdoutCapture quiet(StdoutCapture::Printed::Discarded);
    std::vector<char> piece(text.size());
    std::vector<char> destination(text.size());
    double sendSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        restore(piece, text);
        Clock::time_point start = Clock::now();
        const bool sent = measuredSendData(handle, piece);
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        sendSeconds += seconds;
        if (!sent) {
            state.SkipWithError("SendData refused the piece");
            break;
        }
        start = Clock::now();
        measuredMemcpy(destination.data(), text);
        copySeconds += secondsSince(start);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    if (copySeconds > 0) state.counters["vs_memcpy"] = sendSeconds / copySeconds;
}

const char *const kDocuments[] = {"cues:100", "cues:1000", "cues:10000", "cues:100000", "deep",
                                  "long",     "styled",    "attributes", "cjk",         "lyrics"};

void registerBenchmarks() {
    for (const char *name : kDocuments) {
        const std::string document = name;
        benchmark::RegisterBenchmark(("memcpy/" + document).c_str(), benchMemcpy, document);
        benchmark::RegisterBenchmark(("tinyxml/" + document).c_str(), benchBareParse, document, false)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("tinyxml_rewritten/" + document).c_str(), benchBareParse, document, true)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("read_cycle/" + document).c_str(), benchReadCycle, document)->UseManualTime();
    }
    benchmark::RegisterBenchmark("send_data/1MiB_10000_br", benchSendData)->UseManualTime();
}

// Heap bytes a handle holds after a read cycle (what it asked the heap for):
// its input buffer, both arrays, and the string buffers in them.
struct HandleBytes {
    std::size_t input;
    std::size_t arrays;
    std::size_t strings;
};

HandleBytes handleBytes(const SubProtocolSlot &slot) {
    HandleBytes bytes{slot.dataCapacity + 4u,  // the spare bytes behind the held text (held_text.h)
                      slot.nodeCapacity * sizeof(SubNode) + slot.keyValueCapacity * sizeof(SubKeyValue), 0};
    for (uint32_t i = 0; i < slot.nodeCapacity; ++i) bytes.strings += slot.nodes[i].textCapacity;
    for (uint32_t i = 0; i < slot.keyValueCapacity; ++i)
        bytes.strings += slot.keyValues[i].keyCapacity + slot.keyValues[i].valueCapacity;
    return bytes;
}

// --once: a warm-up run, then REPEAT measured runs of one operation.
int runOnce(const std::string &operation, const std::string &name, int repeat) {
    const bool sendData = operation == "send_data";
    // "br" is the 1 MiB piece with line-break tags of the send_data benchmark.
    // Only the text and counts stay for the heap profile (bench/memory.sh).
    if (name != "br") cachedDocument(name).forgetExpected();
    const std::string &text = name == "br" ? linePiece() : cachedDocument(name).text;
    std::vector<char> piece(text.size());
    Handle handle;
    if (!handle.ok()) return 1;
    const std::string rewritten = operation == "tinyxml_rewritten" ? rewrittenText(handle, text) : std::string();
    StdoutCapture quiet(StdoutCapture::Printed::Discarded);
    bool ok = true;
    for (int run = 0; run <= repeat && ok; ++run) {
        restore(piece, text);
        const bool measured = run > 0;
        qeb_test::HandedOut handedOut;
        if (operation == "memcpy") {
            measured ? measuredMemcpy(piece.data(), text) : copyText(piece.data(), text);
        } else if (operation == "tinyxml") {
            ok = measured ? measuredBareParse(text) : bareParse(text);
        } else if (operation == "tinyxml_rewritten") {
            ok = measured ? measuredBareParse(rewritten) : bareParse(rewritten);
        } else if (operation == "read_cycle") {
            ok = measured ? measuredReadCycle(handle, piece, &handedOut) : readCycle(handle, piece, &handedOut);
            if (ok && name != "br") ok = sameCounts(handedOut, cachedDocument(name));
        } else if (sendData) {
            ok = measured ? measuredSendData(handle, piece) : sendPiece(handle, piece);
        } else {
            std::fprintf(stderr, "unknown operation %s\n", operation.c_str());
            return 2;
        }
    }
    if (!ok) std::fprintf(stderr, "%s failed on %s\n", operation.c_str(), name.c_str());
    if (ok && operation == "read_cycle") {
        // For massif: what of the heap's peak is the handle's and what is this program's.
        const HandleBytes held = handleBytes(subProtocol[handle.id()]);
        const double size = static_cast<double>(text.size());
        std::fprintf(stderr,
                     "document %zu bytes; handle buffers: input %zu (%.2fx), arrays %zu (%.2fx), strings %zu "
                     "(%.2fx); this program's copies %zu bytes\n",
                     text.size(), held.input, held.input / size, held.arrays, held.arrays / size, held.strings,
                     held.strings / size, text.capacity() + piece.size());
    }
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace qeb_bench

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--once") == 0) {
        if (argc != 5) {
            std::fprintf(stderr,
                         "usage: %s --once memcpy|tinyxml|tinyxml_rewritten|read_cycle|send_data DOCUMENT REPEAT\n",
                         argv[0]);
            return 2;
        }
        return qeb_bench::runOnce(argv[2], argv[3], std::atoi(argv[4]));
    }
    qeb_bench::registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
