// subparse: runs TTML documents through the library the way a player does
// (init, create, send in pieces, read, destroy, deinit) and shows what the
// player gets, or with --lint what it will not get and why. Uses only the
// public header; the library's own messages go to standard error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cue_formats.h"
#include "library_session.h"
#include "lint_run.h"

namespace {

using subparse::Format;

constexpr int kExitFindings = 1;  // a file failed, or --lint found something
constexpr int kExitUsage = 2;

const char kUsage[] =
    "Usage: subparse [OPTION]... FILE...\n"
    "Runs each TTML FILE (- for standard input) through libqeb_subparse as a\n"
    "player would and prints the cues and attribute pairs it hands out. Several\n"
    "files go through one handle in turn, each as its own document.\n"
    "\n"
    "Options:\n"
    "  --format FORMAT  table (default): one row per cue with start, end, duration,\n"
    "                   element number and text, then its element's pairs;\n"
    "                   json: per document, every field of every cue and pair;\n"
    "                   srt or vtt: a subtitle file (negative starts become 0);\n"
    "                   html: one page drawing, per document, the cues the\n"
    "                   author meant and the player's on a time axis, with the\n"
    "                   --lint findings and a table of the cues\n"
    "  --offset MS      timeOffsetMs of the handle, added to every cue start\n"
    "                   (-2147483648 to 2147483647; default 0)\n"
    "  --time-base MS   time base of each read cycle, added to every cue start\n"
    "                   (a signed 64-bit number; default 0)\n"
    "  --chunk BYTES    send each file in pieces of BYTES (1 to 4294967295;\n"
    "                   default: the whole file in one piece)\n"
    "  -o FILE          write the output to FILE instead of standard output\n"
    "  --lint           instead of the cues, what the player shows differently\n"
    "                   from what the author meant, one line per finding, each\n"
    "                   with a fix the library was seen to accept, or why the\n"
    "                   player cannot show it; with --format json, an object per\n"
    "                   document with both readings and the findings\n"
    "  --summary        with --lint: counts of findings per kind and of the files\n"
    "                   that show everything, part or nothing\n"
    "  -h, --help       show this help and exit\n"
    "\n"
    "Options also take the form --option=VALUE; -- ends the options.\n"
    "The library's own messages go to standard error.\n"
    "\n"
    "Exit status: 0 when every file was converted (with --lint: and nothing was\n"
    "found), 1 when a file could not be read or was refused by the library, or\n"
    "the output could not be written (with --lint: or a finding was made), 2 for\n"
    "a bad command line or an output file that cannot be opened or is an input.\n";

struct Options {
    Format format = Format::Table;
    int32_t offsetMs = 0;
    int64_t timeBaseMs = 0;
    uint32_t chunkBytes = std::numeric_limits<uint32_t>::max();
    std::string outputPath;
    bool lint = false;
    bool html = false;  // --format html: lint's reports drawn as one page
    bool summary = false;
    bool help = false;
    std::vector<std::string> files;
};

// A decimal number, optionally negative, and nothing else: no white space
// or '+', which strtoll would let through.
bool integerIn(const std::string &text, long long lowest, long long highest, long long *value) {
    const std::size_t firstDigit = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= firstDigit || text[firstDigit] < '0' || text[firstDigit] > '9') return false;
    errno = 0;
    char *end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < lowest || parsed > highest) return false;
    *value = parsed;
    return true;
}

// Reads the command line into *options; false with *problem set otherwise.
bool parseOptions(int argc, char **argv, Options *options, std::string *problem) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            options->files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        const std::size_t equals = argument.find('=');
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.erase(equals);
            hasValue = true;
        }
        const bool flag = argument == "-h" || argument == "--help" || argument == "--lint" || argument == "--summary";
        if (flag && hasValue) {
            *problem = argument + " takes no value";
            return false;
        }
        if (argument == "-h" || argument == "--help") {
            options->help = true;
            continue;
        }
        if (argument == "--lint") {
            options->lint = true;
            continue;
        }
        if (argument == "--summary") {
            options->summary = true;
            continue;
        }
        const bool known = argument == "--format" || argument == "--offset" || argument == "--time-base" ||
                           argument == "--chunk" || argument == "-o";
        if (!known) {
            *problem = "unknown option '" + argument + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                *problem = argument + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        long long number = 0;
        if (argument == "--format") {
            options->html = value == "html";
            if (options->html) {
                options->format = Format::Table;
            } else if (!subparse::formatNamed(value, &options->format)) {
                *problem = "--format: '" + value + "' is not one of table, json, srt, vtt, html";
                return false;
            }
        } else if (argument == "--offset") {
            if (!integerIn(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), &number)) {
                *problem = "--offset: '" + value + "' is not a whole number of milliseconds in 32 bits";
                return false;
            }
            options->offsetMs = static_cast<int32_t>(number);
        } else if (argument == "--time-base") {
            if (!integerIn(value, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(),
                           &number)) {
                *problem = "--time-base: '" + value + "' is not a whole number of milliseconds in 64 bits";
                return false;
            }
            options->timeBaseMs = number;
        } else if (argument == "--chunk") {
            if (!integerIn(value, 1, std::numeric_limits<uint32_t>::max(), &number)) {
                *problem = "--chunk: '" + value + "' is not a number of bytes from 1 to 4294967295";
                return false;
            }
            options->chunkBytes = static_cast<uint32_t>(number);
        } else {
            if (value.empty()) {
                *problem = "-o needs a file name";
                return false;
            }
            options->outputPath = value;
        }
    }
    if (options->html && options->summary) {
        *problem = "--summary writes counts, not --format html";
        return false;
    }
    options->lint = options->lint || options->html;
    if (options->summary && !options->lint) {
        *problem = "--summary needs --lint";
        return false;
    }
    if (options->lint && options->format != Format::Table && options->format != Format::Json) {
        *problem = "--lint writes text or --format json";
        return false;
    }
    if (!options->help && options->files.empty()) {
        *problem = "no input files";
        return false;
    }
    return true;
}

void error(const std::string &line) { std::fprintf(stderr, "subparse: %s\n", line.c_str()); }

bool readInput(const std::string &name, std::string *bytes, std::string *problem) {
    std::FILE *file = name == "-" ? stdin : std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        *problem = std::strerror(errno);
        return false;
    }
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes->append(block, got);
    const bool failed = std::ferror(file) != 0;
    if (failed) *problem = std::strerror(errno);
    if (file != stdin) std::fclose(file);
    return !failed;
}

class Run {
public:
    Run(const Options &options, std::FILE *out)
        : options_(options), out_(out), writer_(options.format, warning), lint_(session_, lintOutput(options),
                                                                                options.files.size()) {}

    // Runs every file; true when all went through (and --lint found nothing).
    bool all() {
        if (!session_.open(options_.lint ? 0 : options_.offsetMs)) {
            error("the library would not open a handle");
            return false;
        }
        write(options_.lint ? lint_.header() : writer_.header());
        bool clean = true;
        for (const std::string &name : options_.files) clean = file(name) && clean;
        write(options_.lint ? lint_.footer() : writer_.footer());
        session_.close();
        return clean;
    }

private:
    static void warning(const std::string &line) { error(line); }

    static subparse::LintOutputKind lintOutput(const Options &options) {
        if (options.html) return subparse::LintOutputKind::Html;
        if (options.summary) return subparse::LintOutputKind::Summary;
        return options.format == Format::Json ? subparse::LintOutputKind::Json : subparse::LintOutputKind::Text;
    }

    // A failed write shows in ferror(out_), checked once at the end.
    void write(const std::string &text) { std::fwrite(text.data(), 1, text.size(), out_); }

    bool file(const std::string &name) {
        const std::string shownName = subparse::displayText(name, false);
        std::string bytes;
        std::string problem;
        if (!readInput(name, &bytes, &problem)) {
            error(shownName + ": cannot read: " + problem);
            if (options_.lint) write(lint_.notConverted(name, "cannot read: " + problem, ""));
            return false;
        }
        const std::string original = options_.lint ? bytes : std::string();
        subparse::ReadOutcome outcome =
            session_.runDocument(bytes, options_.chunkBytes, options_.lint ? 0 : options_.timeBaseMs);
        if (!outcome.sent) {
            error(shownName + ": the library refused the piece at byte " + std::to_string(outcome.refusedAt));
        } else if (!outcome.read) {
            error(shownName + ": the library refused the document");
        }
        if (options_.lint) {
            bool agree = false;
            write(lint_.document(name, original, bytes, outcome, &agree));
            return agree;
        }
        if (!outcome.sent || !outcome.read) return false;
        outcome.records.name = name;
        write(writer_.document(outcome.records));
        return true;
    }

    const Options &options_;
    std::FILE *out_;
    subparse::LibrarySession session_;
    subparse::OutputWriter writer_;
    subparse::LintRun lint_;
};

}  // namespace

// A standard descriptor the tool was started without would be handed out
// by the next open or dup, and output meant for one stream would reach
// another: give each closed one /dev/null.
void occupyClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) < 0) return;
    }
}

// The output file must not be one of the inputs: opening it for writing
// would empty that input before it is read.
const std::string *inputThatIsTheOutput(const Options &options) {
    struct stat output;
    if (options.outputPath.empty() || stat(options.outputPath.c_str(), &output) != 0) return nullptr;
    for (const std::string &name : options.files) {
        struct stat input;
        if (name != "-" && stat(name.c_str(), &input) == 0 && input.st_dev == output.st_dev &&
            input.st_ino == output.st_ino)
            return &name;
    }
    return nullptr;
}

// Closes the output; false, after saying so, when any write to it failed.
bool closeOutput(std::FILE *out, const std::string &shownName) {
    const bool written = std::ferror(out) == 0;
    const int writeErrno = errno;
    if (std::fclose(out) != 0 || !written) {
        error(shownName + ": cannot write: " + std::strerror(written ? errno : writeErrno));
        return false;
    }
    return true;
}

int main(int argc, char **argv) {
    occupyClosedStandardDescriptors();
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, &options, &problem)) {
        error(problem + " (see subparse --help)");
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        std::fputs(subparse::kLintHelp, stdout);
        return closeOutput(stdout, "standard output") ? 0 : kExitFindings;
    }
    if (const std::string *input = inputThatIsTheOutput(options)) {
        error(subparse::displayText(*input, false) + ": is also the output file (-o); refusing to overwrite it");
        return kExitUsage;
    }
    const std::string shownOutput =
        options.outputPath.empty() ? std::string("standard output") : subparse::displayText(options.outputPath, false);
    const int outputFd = subparse::divertStandardOutput();
    std::FILE *out = options.outputPath.empty() ? fdopen(outputFd, "wb") : std::fopen(options.outputPath.c_str(), "wb");
    if (out == nullptr) {
        error(shownOutput + ": cannot write: " + std::strerror(errno));
        return kExitUsage;
    }
    Run run(options, out);
    int result = run.all() ? 0 : kExitFindings;
    if (!closeOutput(out, shownOutput)) result = kExitFindings;
    return result;
}
