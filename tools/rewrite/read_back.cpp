// The rewrite's check reads its output through the library, as a player
// would get it: one piece, no offset, no time base.
#include <limits>
#include <utility>

#include "player/library_session.h"
#include "player/player_cue.h"
#include "rewrite/rewrite.h"

namespace subparse {

ReadBack readBackThrough(std::function<ReadOutcome(std::string &bytes)> run) {
    return [run = std::move(run)](const std::string &document) -> std::optional<std::vector<PlayerCue>> {
        std::string bytes = document;
        const ReadOutcome outcome = run(bytes);
        if (!outcome.read) return std::nullopt;
        return playerCues(outcome.records);
    };
}

ReadBack libraryReadBack(LibrarySession &session) {
    return readBackThrough([&session](std::string &bytes) {
        return session.runDocument(bytes, std::numeric_limits<uint32_t>::max(), 0, false);
    });
}

}  // namespace subparse
