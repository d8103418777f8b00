// How each reading takes one time value: each attribute value is put alone
// on a one-paragraph document and read by the library (the player) and by
// the timing model (the author), so lint never re-derives either grammar.
#ifndef QEB_TOOLS_LINT_VALUES_H
#define QEB_TOOLS_LINT_VALUES_H

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "library_session.h"

class TiXmlElement;

namespace subparse {

// Runs a whole document through the library at offset 0 and time base 0,
// in one piece, without echoing its messages.
using LibraryRun = std::function<ReadOutcome(std::string &bytes)>;

enum class TimeRole { Begin, End };

class ValueReadings {
public:
    // root: the document's root element, whose parameters (frame and tick
    // rates, ...) the author's reading of a value depends on; may be null.
    ValueReadings(LibraryRun run, const TiXmlElement *root);

    // The milliseconds the library reads from value; empty when it reads
    // none or a time before 0 (it refuses both).
    std::optional<int64_t> player(const std::string &value);
    // What the library printed reading value as an end (after player(value)).
    std::string playerMessages(const std::string &value) const;
    // The offset the value means on a paragraph whose parent begins at 0;
    // empty when the model reads no time from it.
    std::optional<int64_t> author(TimeRole role, const std::string &value);

private:
    std::optional<int64_t> libraryCue(const std::string &begin, const std::string &end, bool wantBegin,
                                      std::string *messages);

    LibraryRun run_;
    std::map<std::string, std::string> rootAttributes_;
    std::map<std::string, std::optional<int64_t>> player_;
    std::map<std::string, std::string> playerMessages_;
    std::map<std::pair<int, std::string>, std::optional<int64_t>> author_;
};

// The text that names an attribute as a time for the library: any name
// containing "begin" is a begin; else any containing "end" is an end.
std::optional<TimeRole> roleOfName(const std::string &name);

}  // namespace subparse

#endif
