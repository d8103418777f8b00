#include "lint/agreement.h"

#include <algorithm>
#include <map>
#include <string>

#include "player/shown_text.h"

namespace subparse {

bool cueShownAsMeant(const IntendedCue &intended, const PlayerCue &player, int64_t toleranceMs) {
    return intended.endMs && timesWithin(intended.beginMs, player.beginMs, toleranceMs) &&
           timesWithin(*intended.endMs, player.endMs, toleranceMs) && textAsPlayerShows(intended.text) == player.text;
}

bool timesWithin(int64_t a, int64_t b, int64_t toleranceMs) { return a - b <= toleranceMs && b - a <= toleranceMs; }

namespace {

// The one-for-one match among the player cues that share a key with the
// intended cue: its element, or for a document numbered otherwise its text.
template <typename Key, typename IntendedKey, typename PlayerKey>
std::vector<std::size_t> matchedOneForOne(const std::vector<IntendedCue> &intended,
                                          const std::vector<PlayerCue> &player, int64_t toleranceMs,
                                          IntendedKey intendedKey, PlayerKey playerKey) {
    std::map<Key, std::vector<std::size_t>> playerOfKey;
    for (std::size_t p = 0; p < player.size(); ++p) playerOfKey[playerKey(player[p])].push_back(p);
    std::vector<bool> used(player.size(), false);
    std::vector<std::size_t> showing(intended.size(), kNotShownAsMeant);
    for (std::size_t i = 0; i < intended.size(); ++i) {
        const auto candidates = playerOfKey.find(intendedKey(intended[i]));
        if (candidates == playerOfKey.end()) continue;
        for (std::size_t p : candidates->second) {
            if (!used[p] && cueShownAsMeant(intended[i], player[p], toleranceMs)) {
                used[p] = true;
                showing[i] = p;
                break;
            }
        }
    }
    return showing;
}

}  // namespace

std::vector<std::size_t> playerCuesShowingAsMeant(const std::vector<IntendedCue> &intended,
                                                  const std::vector<PlayerCue> &player, int64_t toleranceMs) {
    return matchedOneForOne<int32_t>(
        intended, player, toleranceMs, [](const IntendedCue &cue) { return cue.element; },
        [](const PlayerCue &cue) { return cue.element; });
}

std::vector<std::size_t> playerCuesShowingTextAsMeant(const std::vector<IntendedCue> &intended,
                                                      const std::vector<PlayerCue> &player, int64_t toleranceMs) {
    return matchedOneForOne<std::string>(
        intended, player, toleranceMs, [](const IntendedCue &cue) { return textAsPlayerShows(cue.text); },
        [](const PlayerCue &cue) { return cue.text; });
}

std::size_t cuesShownAsMeant(const std::vector<IntendedCue> &intended, const std::vector<PlayerCue> &player,
                             int64_t toleranceMs) {
    const std::vector<std::size_t> showing = playerCuesShowingAsMeant(intended, player, toleranceMs);
    return static_cast<std::size_t>(
        std::count_if(showing.begin(), showing.end(), [](std::size_t p) { return p != kNotShownAsMeant; }));
}

std::size_t cuesShownAsMeant(const LintReport &report) {
    return cuesShownAsMeant(report.intended, report.player, kAgreementMs);
}

bool readingsAgree(const std::vector<IntendedCue> &intended, const std::vector<PlayerCue> &player,
                   int64_t toleranceMs) {
    return intended.size() == player.size() && cuesShownAsMeant(intended, player, toleranceMs) == intended.size();
}

}  // namespace subparse
