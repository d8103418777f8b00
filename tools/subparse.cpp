// subparse: runs TTML documents through the library the way a player does
// (init, create, send in pieces, read, destroy, deinit) and shows what the
// player gets, or with --lint what it will not get and why. Uses only the
// public header; the library's own messages go to standard error, and a
// refused document is explained from the tool's own read of its bytes.
#include <cstdio>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/driver.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_target.h"
#include "cli/own_stack.h"
#include "output/lint_output.h"

// A long programme's readings are trees of millions of small nodes. Kept
// in fast bins when freed, they are merged later in one pass that jumps
// across the whole heap, and at 100 000 cues that pass outgrows the cache:
// the modes then took about 5% longer than without fast bins (the small
// per-thread cache stays).
void mergeFreedMemoryAtOnce() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
}

int main(int argc, char **argv) {
    mergeFreedMemoryAtOnce();
    subparse::occupyClosedStandardDescriptors();
    subparse::Options options;
    std::string problem;
    if (!subparse::parseOptions(argc, argv, &options, &problem)) {
        subparse::error(problem + " (see subparse --help)");
        return subparse::kExitUsage;
    }
    if (options.help || options.version) {
        std::fputs(options.help ? subparse::kUsage : "subparse " QEB_SUBPARSE_VERSION "\n", stdout);
        if (options.help) std::fputs(subparse::kLintHelp, stdout);
        return subparse::closeChecked(stdout, "") ? 0 : subparse::kExitFindings;
    }
    // Worker processes forked by the command run on this stack too.
    return subparse::onOwnStack(subparse::kToolStackBytes, [&] { return subparse::runCommand(options); });
}
