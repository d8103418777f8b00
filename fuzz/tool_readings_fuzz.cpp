// The tool's own readings of any bytes, as subparse reads a file in each
// mode: the library's read cycle, then the refusal reason or lint (the
// author's reading against the player's, with its fixes tried through the
// library), the lint text, JSON and page, the cue formats, and the rewrite
// with its read-back. Beside what ASan and UBSan find (TinyXML's recursive
// parse run too deep shows as a stack overflow), two properties:
// - what the library reads, the tool's own reading reads too (a depth
//   count of its own once refused documents the library read), where the
//   library's line-break rewrite left the bytes as they were (the tool
//   reads the file's bytes, the library its rewritten copy);
// - a rewrite that is written reads back through the author's reading.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz_check.h"
#include "lint/lint.h"
#include "model/author_reading.h"
#include "output/cue_formats.h"
#include "output/lint_output.h"
#include "page/html_page.h"
#include "player/library_session.h"
#include "player/refusal_reason.h"
#include "rewrite/rewrite.h"

namespace {

constexpr uint32_t kWholeDocument = std::numeric_limits<uint32_t>::max();

subparse::LibrarySession &session() {
    // One handle for the whole run, as one subparse run has; never freed.
    static subparse::LibrarySession *opened = [] {
        auto *created = new subparse::LibrarySession;
        QEB_FUZZ_CHECK(created->open(0));
        return created;
    }();
    return *opened;
}

void cueFormats(const subparse::Document &records) {
    for (subparse::Format format : {subparse::Format::Table, subparse::Format::Json, subparse::Format::Srt,
                                    subparse::Format::Vtt}) {
        subparse::OutputWriter writer(format, [](const std::string &) {});
        writer.header();
        writer.document(records);
        writer.footer();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    using namespace subparse;
    const std::string original(reinterpret_cast<const char *>(data), size);
    const std::string name = "fuzz.ttml";
    std::string held = original;
    ReadOutcome outcome = session().runDocument(held, kWholeDocument, 0, false);
    const AuthorReading reading = readAsAuthorMeant(original, held);
    if (!outcome.sent || !outcome.read) {
        notReadProblem(outcome, original, name);
    } else {
        QEB_FUZZ_CHECK(reading.parsed || held != original);
        outcome.records.name = name;
        cueFormats(outcome.records);
        const LibraryRun run = [](std::string &bytes) {
            return session().runDocument(bytes, kWholeDocument, 0, false);
        };
        const LintReport report = lintDocument(name, original, held, outcome, run);
        lintText(report);
        LintJson json;
        json.header();
        json.document(report);
        json.footer();
        LintSummary summary;
        summary.add(report);
        summary.text();
        htmlPage({report});
    }
    // The rewrite reads the file as --format ttml does: a wide encoding
    // converted, references as characters, only the original's parse kept.
    const RewriteReading forRewrite = readForRewrite(original, kWholeDocument, session());
    const Rewrite rewrite = rewriteAsAuthorMeant(forRewrite.author, libraryReadBack(session()));
    if (rewrite.written) {
        std::string rewrittenHeld = rewrite.document;
        session().runDocument(rewrittenHeld, kWholeDocument, 0, false);
        QEB_FUZZ_CHECK(readAsAuthorMeant(rewrite.document, rewrittenHeld).parsed);
    }
    return 0;
}
