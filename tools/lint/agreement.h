// When the two readings agree: an intended cue shown as meant by a player
// cue of its element, with its text as the player shows it and both times
// within a tolerance; lint's counts and the page's colours both come from it.
#ifndef QEB_TOOLS_LINT_AGREEMENT_H
#define QEB_TOOLS_LINT_AGREEMENT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lint/report.h"
#include "model/author_reading.h"
#include "player/player_cue.h"

namespace subparse {

// Times of the two readings agree within this many milliseconds.
constexpr int64_t kAgreementMs = 1;

// Whether two times differ by at most toleranceMs.
bool timesWithin(int64_t a, int64_t b, int64_t toleranceMs);

// Whether the player cue shows the intended cue as meant: the intended cue
// ends, its text as the player shows it, both times within toleranceMs.
bool cueShownAsMeant(const IntendedCue &intended, const PlayerCue &player, int64_t toleranceMs);

// Whether the player's cues of one element show exactly the intended cues
// of that element, one for one: same text (a line break of the intended
// text is the single space the library shows), times within tolerance.
bool readingsAgree(const std::vector<IntendedCue> &intended, const std::vector<PlayerCue> &player, int64_t toleranceMs);

// Per intended cue, the index of the player cue that shows it as meant, or
// kNotShownAsMeant: one for one, each intended cue in turn taking the first
// unused player cue of its element with its text (a line break shown as the
// library's space) and both times within toleranceMs. Lint's counts and the
// page's colours both come from it.
constexpr std::size_t kNotShownAsMeant = static_cast<std::size_t>(-1);
std::vector<std::size_t> playerCuesShowingAsMeant(const std::vector<IntendedCue> &intended,
                                                  const std::vector<PlayerCue> &player, int64_t toleranceMs);

// The same, each intended cue taking the first unused player cue of its
// text, whatever its element: for a document numbered otherwise (the
// rewrite's).
std::vector<std::size_t> playerCuesShowingTextAsMeant(const std::vector<IntendedCue> &intended,
                                                      const std::vector<PlayerCue> &player, int64_t toleranceMs);

// How many intended cues the player cues show as meant, one for one.
std::size_t cuesShownAsMeant(const std::vector<IntendedCue> &intended, const std::vector<PlayerCue> &player,
                             int64_t toleranceMs);

// The intended cues of a report that the player shows as meant.
std::size_t cuesShownAsMeant(const LintReport &report);

}  // namespace subparse

#endif
