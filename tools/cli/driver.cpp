#include "cli/driver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "cli/file_outcome.h"
#include "cli/lint_run.h"
#include "cli/messages.h"
#include "cli/output_folder.h"
#include "cli/output_target.h"
#include "cli/rewrite_command.h"
#include "cli/workers.h"
#include "lint/lint.h"
#include "output/cue_formats.h"
#include "player/library_session.h"
#include "player/refusal_reason.h"
#include "text/escape.h"

namespace subparse {
namespace {

std::string shown(const std::string &name) { return displayText(name, false); }

bool readInput(const std::string &name, std::string *bytes, std::string *problem) {
    std::FILE *file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        *problem = std::strerror(errno);
        return false;
    }
    // A file's size known, its bytes are held once, with no spare room from
    // the string's growth (a long programme is read by several passes).
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<uint64_t>(status.st_size) < bytes->max_size()) {
        try {
            bytes->reserve(static_cast<std::size_t>(status.st_size));
        } catch (const std::bad_alloc &) {
            // Read as it comes: the reading below says whether it fits.
        }
    }
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes->append(block, got);
    const bool failed = std::ferror(file) != 0;
    if (failed) *problem = std::strerror(errno);
    if (file != stdin) std::fclose(file);
    return !failed;
}

using OutputPiece = std::function<void(const std::string &piece)>;

// Moved where nothing is there yet: a long programme's output is many
// times its document.
void appendOutput(std::string piece, FileOutcome *outcome) {
    if (outcome->output.empty()) outcome->output = std::move(piece);
    else outcome->output += piece;
}

// What a mode does with the files of the run, through one library handle.
// document and failedFile depend on no other file (Lint, Page and Rewrite
// may run them in workers); finish, header and footer go in file order.
class ModeRun {
public:
    virtual ~ModeRun() = default;
    virtual int32_t handleOffsetMs() const { return 0; }
    virtual std::string header() { return ""; }
    virtual FileOutcome document(const std::string &name, std::string bytes) = 0;
    // A file that gave no document for `problem`.
    virtual FileOutcome failedFile(const std::string &name, const std::string &problem) = 0;
    // Its part of the output, made in file order.
    virtual void finish(FileOutcome *) {}
    // Its closing part of the output, handed to write in pieces.
    virtual void footer(const OutputPiece &) {}
};

// Cues, Lint and Page: the library's reading of each file first; a file
// that gave no document is said on standard error, and in the output where
// the format has a place for it.
class PlayerReadingRun : public ModeRun {
public:
    PlayerReadingRun(LibrarySession *session, uint32_t chunkBytes) : session_(session), chunkBytes_(chunkBytes) {}

    FileOutcome document(const std::string &name, std::string bytes) override {
        FileOutcome outcome;
        if (bytes.empty()) return failed(name, "empty", "", &outcome);
        // The library rewrites its copy's line-break tags; a refusal is
        // explained from the file's own bytes and lines.
        const std::string asRead = bytes;
        ReadOutcome read = session_->runDocument(bytes, chunkBytes_, timeBaseMs(), false);
        outcome.messages += libraryLines(name, read.messages);
        if (!read.sent || !read.read) return failed(name, notReadProblem(read, asRead, name), read.messages, &outcome);
        read.records.name = name;
        converted(name, asRead, bytes, read, &outcome);
        return outcome;
    }

    FileOutcome failedFile(const std::string &name, const std::string &problem) override {
        FileOutcome outcome;
        return failed(name, problem, "", &outcome);
    }

protected:
    virtual int64_t timeBaseMs() const { return 0; }
    // read may be moved from.
    virtual void converted(const std::string &name, const std::string &asRead, const std::string &heldBytes,
                           ReadOutcome &read, FileOutcome *outcome) = 0;
    virtual void failedDocument(const std::string &name, const std::string &problem, const std::string &libraryMessages,
                                FileOutcome *outcome) = 0;

    LibrarySession *session_;

private:
    FileOutcome failed(const std::string &name, const std::string &problem, const std::string &libraryMessages,
                       FileOutcome *outcome) {
        outcome->messages += errorLine(shown(name) + ": " + problem);
        failedDocument(name, problem, libraryMessages, outcome);
        outcome->status = kExitFindings;
        return *outcome;
    }

    uint32_t chunkBytes_;
};

class CuesRun : public PlayerReadingRun {
public:
    CuesRun(LibrarySession *session, const Options &options)
        : PlayerReadingRun(session, options.chunkBytes), options_(options),
          writer_(options.format, [](const std::string &line) { error(line); }) {}

    int32_t handleOffsetMs() const override { return options_.offsetMs; }
    std::string header() override { return writer_.header(); }
    void footer(const OutputPiece &write) override { write(writer_.footer()); }

protected:
    int64_t timeBaseMs() const override { return options_.timeBaseMs; }
    void converted(const std::string &, const std::string &, const std::string &, ReadOutcome &read,
                   FileOutcome *outcome) override {
        appendOutput(writer_.document(read.records), outcome);
    }
    void failedDocument(const std::string &name, const std::string &problem, const std::string &,
                        FileOutcome *outcome) override {
        appendOutput(writer_.failedDocument(name, problem), outcome);
    }

private:
    const Options &options_;
    OutputWriter writer_;
};

LintOutputKind lintOutputOf(const Options &options) {
    if (options.mode == Mode::Page) return LintOutputKind::Html;
    if (options.summary) return options.format == Format::Json ? LintOutputKind::SummaryJson : LintOutputKind::Summary;
    return options.format == Format::Json ? LintOutputKind::Json : LintOutputKind::Text;
}

// Lint and Page: both readings at offset 0 and time base 0.
class LintModeRun : public PlayerReadingRun {
public:
    LintModeRun(LibrarySession *session, const Options &options)
        : PlayerReadingRun(session, options.chunkBytes), exitOn_(options.exitOn),
          lint_(session, lintOutputOf(options), OpenEnds{options.mediaEndMs}) {
        if (session != nullptr) session->releaseHeldAfterEachDocument();
    }

    std::string header() override { return lint_.header(); }
    void footer(const OutputPiece &write) override { lint_.footer(write); }

protected:
    void converted(const std::string &name, const std::string &asRead, const std::string &heldBytes, ReadOutcome &read,
                   FileOutcome *outcome) override {
        outcome->report = lint_.report(name, asRead, heldBytes, std::move(read));
        const bool counts = exitOn_ == ExitOn::Loss ? playerLosesText(*outcome->report)
                                                    : !outcome->report->findings.empty();
        if (counts) outcome->status = kExitFindings;
    }
    void failedDocument(const std::string &name, const std::string &problem, const std::string &libraryMessages,
                        FileOutcome *outcome) override {
        outcome->report = notConvertedReport(name, problem, libraryMessages);
    }
    void finish(FileOutcome *outcome) override {
        if (outcome->report) appendOutput(lint_.written(std::move(*outcome->report)), outcome);
    }

private:
    ExitOn exitOn_;
    LintRun lint_;
};

class RewriteRun : public ModeRun {
public:
    RewriteRun(LibrarySession *session, const Options &options)
        : session_(session), chunkBytes_(options.chunkBytes), exitOn_(options.exitOn), ends_{options.mediaEndMs},
          readBack_(session != nullptr ? libraryReadBack(*session) : ReadBack()) {
        if (session != nullptr) session->releaseHeldAfterEachDocument();
    }

    FileOutcome document(const std::string &name, std::string bytes) override {
        RewrittenFile rewritten = rewriteFile(name, bytes, chunkBytes_, *session_, readBack_, ends_);
        FileOutcome outcome;
        outcome.messages = std::move(rewritten.messages);
        outcome.hasOutput = rewritten.written;
        outcome.output = std::move(rewritten.document);
        if (exitOn_ == ExitOn::Loss ? rewritten.losesCue : !rewritten.complete) outcome.status = kExitFindings;
        return outcome;
    }

    FileOutcome failedFile(const std::string &name, const std::string &problem) override {
        FileOutcome outcome;
        outcome.messages = errorLine(shown(name) + ": " + problem);
        outcome.hasOutput = false;
        outcome.status = kExitFindings;
        return outcome;
    }

private:
    LibrarySession *session_;
    uint32_t chunkBytes_;
    ExitOn exitOn_;
    OpenEnds ends_;
    ReadBack readBack_;
};

// session: null where the run only writes (the files go to workers).
std::unique_ptr<ModeRun> modeRun(const Options &options, LibrarySession *session) {
    switch (options.mode) {
    case Mode::Cues:
        return std::make_unique<CuesRun>(session, options);
    case Mode::Lint:
    case Mode::Page:
        return std::make_unique<LintModeRun>(session, options);
    case Mode::Rewrite:
        break;
    }
    return std::make_unique<RewriteRun>(session, options);
}

// Where the output goes: one stream for the run, or with --format ttml
// over several inputs (or into a folder) a file per input in the folder.
class Targets {
public:
    // False, after saying why, when the output cannot be set up.
    bool setUp(const Options &options) {
        if (const std::string *input = inputThatIsTheOutput(options.outputPath, options.files)) {
            error(shown(*input) + ": is also the output file (-o); refusing to overwrite it");
            return false;
        }
        const bool intoFolder = options.mode == Mode::Rewrite &&
                                (options.files.size() > 1 || !options.basePath.empty() ||
                                 (!options.outputPath.empty() && isFolder(options.outputPath)));
        if (!intoFolder) return stream_.open(options.outputPath);
        if (options.outputPath.empty()) {
            error("with several files, --format ttml writes into a folder: name it with -o");
            return false;
        }
        intoFolder_ = true;
        return folder_.setUp(options.outputPath, options.basePath, options.files);
    }

    // Why file `index` is not run at all (a line for standard error), or
    // empty: a file refused its place in the folder.
    std::string refusal(std::size_t index) const { return intoFolder_ ? folder_.refusal(index) : std::string(); }

    void write(const std::string &bytes) {
        if (stream_.isOpen()) stream_.write(bytes);
    }

    // The output of file `index`; gives its exit status.
    int writeFile(std::size_t index, const FileOutcome &outcome) {
        if (!intoFolder_) {
            if (outcome.hasOutput) write(outcome.output);
            return 0;
        }
        if (outcome.hasOutput) return folder_.write(index, outcome.output);
        writeToStandardError(folder_.removeEarlier(index));
        return 0;
    }

    // Gives the exit status of closing the stream.
    int close() { return !stream_.isOpen() || stream_.close() ? 0 : kExitFindings; }

private:
    OutputFile stream_;
    bool intoFolder_ = false;
    OutputFolder folder_;
};

// Standard input read ahead, for the files named "-": the first gets its
// bytes, later ones nothing, as when each reads in turn.
struct HeldInput {
    bool read = true;
    std::string bytes;
    std::string problem;
};
using ReadAhead = std::map<std::size_t, HeldInput>;

ReadAhead standardInputAhead(const std::vector<std::string> &files) {
    ReadAhead ahead;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i] != "-") continue;
        HeldInput input;
        if (ahead.empty()) input.read = readInput("-", &input.bytes, &input.problem);
        ahead.emplace(i, std::move(input));
    }
    return ahead;
}

// File `index` through `run`, in whichever process reads it; nothing for a
// file refused its place in the output.
FileOutcome readAndRun(ModeRun &run, const Options &options, std::size_t index, const Targets &targets,
                       const ReadAhead &ahead) {
    if (!targets.refusal(index).empty()) return FileOutcome();
    const std::string &name = options.files[index];
    HeldInput input;
    const auto readAhead = ahead.find(index);
    if (readAhead != ahead.end()) input = readAhead->second;
    else input.read = readInput(name, &input.bytes, &input.problem);
    if (!input.read) return run.failedFile(name, "cannot read: " + input.problem);
    return run.document(name, std::move(input.bytes));
}

// A fault in the tool's own work on one file (an allocation that failed,
// say) is that file's failure: the other files go on.
FileOutcome fileOutcome(ModeRun &run, const Options &options, std::size_t index, const Targets &targets,
                        const ReadAhead &ahead) {
    try {
        return readAndRun(run, options, index, targets, ahead);
    } catch (const std::exception &failure) {
        return run.failedFile(options.files[index], std::string("the tool could not read it: ") + failure.what());
    } catch (...) {
        return run.failedFile(options.files[index], "the tool could not read it");
    }
}

// The files on options.jobs worker processes, each with its own library
// handle; each outcome comes back as bytes and is delivered in file order.
// False when no worker could be started.
template <typename Deliver>
bool runInWorkerProcesses(const Options &options, const Targets &targets, const ReadAhead &ahead, ModeRun &writer,
                          const Deliver &deliver) {
    std::unique_ptr<LibrarySession> session;
    std::unique_ptr<ModeRun> run;
    bool opened = false;
    WorkerJob job;
    job.start = [&] {
        session = std::make_unique<LibrarySession>();
        run = modeRun(options, session.get());
        opened = session->open(run->handleOffsetMs());
    };
    job.work = [&](std::size_t index) {
        if (!opened) return serialized(run->failedFile(options.files[index], "the library would not open a handle"));
        return serialized(fileOutcome(*run, options, index, targets, ahead));
    };
    job.stop = [&] {
        run.reset();
        session.reset();
    };
    job.deliver = [&](std::size_t index, const std::string *result, const std::string &ending) {
        FileOutcome outcome;
        if (result == nullptr || !deserialized(*result, &outcome)) {
            const std::string why = result == nullptr ? "the worker process reading it ended: " + ending
                                                      : std::string("the worker process sent what cannot be read");
            outcome = writer.failedFile(options.files[index], why);
        }
        deliver(index, std::move(outcome));
    };
    const std::size_t workers = std::min<std::size_t>(options.jobs, options.files.size());
    return runInWorkers(options.files.size(), workers, job);
}

// A library session in this process and a run that reads through it;
// false, after saying so, when the library would not open a handle.
bool openHere(const Options &options, std::unique_ptr<LibrarySession> *session, std::unique_ptr<ModeRun> *run) {
    *session = std::make_unique<LibrarySession>();
    *run = modeRun(options, session->get());
    if ((*session)->open((*run)->handleOffsetMs())) return true;
    error("the library would not open a handle");
    (*session)->close();
    return false;
}

}  // namespace

int runCommand(const Options &options) {
    Targets targets;
    if (!targets.setUp(options)) return kExitUsage;
    const std::vector<std::string> &files = options.files;
    const bool inWorkers = options.jobs > 1 && files.size() > 1;
    // After the output is open: the capture of the library's messages
    // starts with a session, here or in each worker. `writer` puts the
    // files' outcomes in order; `reader` reads them here.
    std::unique_ptr<LibrarySession> session;
    std::unique_ptr<ModeRun> reader;
    if (!inWorkers && !openHere(options, &session, &reader)) return std::max(kExitFindings, targets.close());
    const std::unique_ptr<ModeRun> ownWriter = inWorkers ? modeRun(options, nullptr) : nullptr;
    ModeRun &writer = inWorkers ? *ownWriter : *reader;
    int status = 0;
    targets.write(writer.header());
    startProgress(files.size());
    showProgress(0, files[0]);
    const auto deliver = [&](std::size_t index, FileOutcome outcome) {
        const std::string refusal = targets.refusal(index);
        if (!refusal.empty()) {
            writeToStandardError(refusal);
            status = std::max(status, kExitUsage);
        } else {
            writer.finish(&outcome);
            writeToStandardError(outcome.messages);
            status = std::max({status, outcome.status, targets.writeFile(index, outcome)});
        }
        if (index + 1 < files.size()) showProgress(index + 1, files[index + 1]);
    };
    const ReadAhead ahead = inWorkers ? standardInputAhead(files) : ReadAhead();
    if (!inWorkers || !runInWorkerProcesses(options, targets, ahead, writer, deliver)) {
        // Without a worker the files are read here, in turn.
        if (!reader && !openHere(options, &session, &reader)) return std::max(kExitFindings, targets.close());
        for (std::size_t i = 0; i < files.size(); ++i) deliver(i, fileOutcome(*reader, options, i, targets, ahead));
    }
    finishProgress();
    writer.footer([&](const std::string &piece) { targets.write(piece); });
    if (session) session->close();
    return std::max(status, targets.close());
}

}  // namespace subparse
