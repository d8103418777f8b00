#include "output/lint_output.h"

#include <utility>

#include "lint/lint.h"
#include "player/player_cue.h"
#include "text/escape.h"

namespace subparse {
namespace {

std::string numberOrNull(const std::optional<int64_t> &number) {
    return number ? std::to_string(*number) : std::string("null");
}

std::string stringOrNull(const std::optional<std::string> &text) { return text ? jsonString(*text) : "null"; }

std::string intendedJson(const IntendedCue &cue) {
    return "{\"element\": " + std::to_string(cue.element) + ", \"beginMs\": " + std::to_string(cue.beginMs) +
           ", \"endMs\": " + numberOrNull(cue.endMs) + ", \"text\": " + jsonString(cue.text) + "}";
}

std::string playerJson(const PlayerCue &cue) {
    return "{\"element\": " + std::to_string(cue.element) + ", \"beginMs\": " + std::to_string(cue.beginMs) +
           ", \"endMs\": " + std::to_string(cue.endMs) + ", \"text\": " + jsonString(cue.text) + "}";
}

std::string findingJson(const Finding &f) {
    return "{\"element\": " + std::to_string(f.element) + ", \"kind\": " + jsonString(findingKindName(f.kind)) +
           ", \"attribute\": " + stringOrNull(f.attribute) + ", \"value\": " + stringOrNull(f.value) +
           ", \"playerMs\": " + numberOrNull(f.playerMs) + ", \"intendedMs\": " + numberOrNull(f.intendedMs) +
           ", \"message\": " + jsonString(f.message) + ", \"fix\": " + stringOrNull(f.fix) + "}";
}

template <typename Item, typename Write>
void appendJsonArray(const char *name, const std::vector<Item> &items, Write write, std::string *out) {
    *out += ",\n    \"" + std::string(name) + "\": [";
    for (std::size_t i = 0; i < items.size(); ++i) *out += (i == 0 ? "\n      " : ",\n      ") + write(items[i]);
    *out += items.empty() ? "]" : "\n    ]";
}

// More than the report's JSON takes (a character is escaped in at most
// six): reserved at once, a long programme's report is not grown by
// doubling, which held it about twice. Untouched, the rest costs nothing.
std::size_t jsonBound(const LintReport &report) {
    constexpr std::size_t kEscapedAtMost = 6;
    constexpr std::size_t kFieldsBytes = 160;  // the names, numbers and punctuation of one entry
    std::size_t bytes = kFieldsBytes + kEscapedAtMost * (report.file.size() + report.error.value_or("").size());
    for (const IntendedCue &cue : report.intended) bytes += kFieldsBytes + kEscapedAtMost * cue.text.size();
    for (const PlayerCue &cue : report.player) bytes += kFieldsBytes + kEscapedAtMost * cue.text.size();
    for (const Finding &f : report.findings) {
        const std::size_t texts = f.message.size() + f.attribute.value_or("").size() + f.value.value_or("").size() +
                                  f.fix.value_or("").size();
        bytes += 2 * kFieldsBytes + kEscapedAtMost * texts;
    }
    return bytes;
}

}  // namespace

const char kLintHelp[] =
    "\n"
    "Lint findings, by kind:\n"
    "  refused                the library did not convert the document, or the\n"
    "                         file could not be read\n"
    "  time-not-read          the player reads no time from a begin or end value\n"
    "  time-misread           the player reads another time than the value means\n"
    "  no-end                 no end anywhere: the player shows no cue\n"
    "  not-inherited          the time comes from an enclosing element (named, with\n"
    "                         its number), which the player does not pass down\n"
    "  duration-not-read      dur decides the end, and the player does not read dur\n"
    "  text-not-shown         text after a child element or in a span is not shown\n"
    "  extra-cue              the player shows text a presentation would not\n"
    "                         (head content, hidden or inactive text, a span's own cue)\n"
    "  time-word-in-name      an attribute such as xml:endTag read as a time\n"
    "  unsupported-time-base  ttp:timeBase smpte or clock (and ttp:dropMode)\n"
    "  character-lost         the player shows other characters than written\n"
    "  line-break             <br /> with a blank, or <br/> ending a --chunk piece,\n"
    "                         stays an element and cuts the text\n"
    "Lint compares at offset 0 and time base 0.\n";

std::string lintText(const LintReport &report) {
    const std::string file = displayText(report.file, false);
    std::string out;
    for (const Finding &f : report.findings) {
        out += file + ": ";
        out += f.element == 0 ? std::string("document")
                              : "element " + std::to_string(f.element) + " <" + displayText(f.elementName, false) + ">";
        out += std::string(": ") + findingKindName(f.kind) + ": " + f.message;
        if (f.fix) out += "; fix: " + *f.fix;
        out += "\n";
    }
    return out;
}

std::string LintJson::document(const LintReport &report) {
    std::string out;
    out.reserve(jsonBound(report));
    out += first_ ? "\n  {\n" : ",\n  {\n";
    first_ = false;
    out += "    \"file\": " + jsonString(report.file);
    if (report.error) out += ",\n    \"error\": " + jsonString(*report.error);
    appendJsonArray("intended", report.intended, intendedJson, &out);
    appendJsonArray("player", report.player, playerJson, &out);
    appendJsonArray("findings", report.findings, findingJson, &out);
    out += "\n  }";
    return out;
}

std::string LintJson::footer() const { return first_ ? "]\n" : "\n]\n"; }

SummaryGroup summaryGroup(const LintReport &report, std::size_t shown) {
    if (report.error) return SummaryGroup::NotRead;
    if (report.intended.empty() && report.player.empty()) return SummaryGroup::NothingMeant;
    if (shown < report.intended.size()) return shown == 0 ? SummaryGroup::ShowsNothing : SummaryGroup::ShowsPart;
    return report.player.size() > shown ? SummaryGroup::ShowsExtra : SummaryGroup::ShowsEverything;
}

void LintSummary::add(const LintReport &report) {
    FileCounts counts;
    counts.file = report.file;
    counts.intended = report.intended.size();
    counts.player = report.player.size();
    counts.shown = cuesShownAsMeant(report);
    for (const Finding &f : report.findings) ++counts.kinds[static_cast<std::size_t>(f.kind)];
    ++files_;
    intended_ += counts.intended;
    shown_ += counts.shown;
    player_ += counts.player;
    for (std::size_t kind = 0; kind < kFindingKindCount; ++kind) kinds_[kind] += counts.kinds[kind];
    groups_[static_cast<std::size_t>(summaryGroup(report, counts.shown))].push_back(std::move(counts));
}

namespace {

// Each group's words in the text summary and its key in the JSON one.
constexpr const char *kGroupWords[kSummaryGroups] = {
    "nothing meant to show",           "shows everything meant", "shows part",
    "shows nothing of what was meant", "shows extra text",       "not read",
};
constexpr const char *kGroupKeys[kSummaryGroups] = {
    "nothingMeantToShow",         "showsEverythingMeant", "showsPart",
    "showsNothingOfWhatWasMeant", "showsExtraText",       "notRead",
};
constexpr std::size_t kFilesNamed = 10;

// {"time-not-read": 2, ...}: the kinds that occur, in the kinds' order.
std::string kindsJson(const std::array<uint64_t, kFindingKindCount> &kinds, bool everyKind) {
    std::string out = "{";
    for (std::size_t kind = 0; kind < kFindingKindCount; ++kind) {
        if (!everyKind && kinds[kind] == 0) continue;
        out += std::string(out.size() == 1 ? "" : ", ") + jsonString(findingKindName(static_cast<FindingKind>(kind))) +
               ": " + std::to_string(kinds[kind]);
    }
    return out + "}";
}

}  // namespace

std::string LintSummary::text() const {
    std::string out = "files: " + std::to_string(files_) + "\n";
    for (std::size_t group = 0; group < kSummaryGroups; ++group) {
        const std::vector<FileCounts> &files = groups_[group];
        out += std::string(kGroupWords[group]) + ": " + std::to_string(files.size()) + "\n";
        for (std::size_t i = 0; i < files.size() && i < kFilesNamed; ++i) {
            out += "  " + displayText(files[i].file, false) + "\n";
        }
        if (files.size() > kFilesNamed) out += "  and " + std::to_string(files.size() - kFilesNamed) + " more\n";
    }
    out += "intended cues: " + std::to_string(intended_) + "\n";
    out += "shown as meant: " + std::to_string(shown_) + "\n";
    out += "player cues: " + std::to_string(player_) + "\n";
    out += "findings by kind:\n";
    for (std::size_t kind = 0; kind < kFindingKindCount; ++kind) {
        out += "  " + std::string(findingKindName(static_cast<FindingKind>(kind))) + ": " +
               std::to_string(kinds_[kind]) + "\n";
    }
    return out;
}

std::string LintSummary::json() const {
    std::string out = "{\n  \"files\": " + std::to_string(files_);
    out += ",\n  \"intendedCues\": " + std::to_string(intended_);
    out += ",\n  \"shownAsMeant\": " + std::to_string(shown_);
    out += ",\n  \"playerCues\": " + std::to_string(player_);
    out += ",\n  \"findingsByKind\": " + kindsJson(kinds_, true);
    out += ",\n  \"groups\": {";
    for (std::size_t group = 0; group < kSummaryGroups; ++group) {
        const std::vector<FileCounts> &files = groups_[group];
        out += std::string(group == 0 ? "\n    \"" : ",\n    \"") + kGroupKeys[group] + "\": [";
        for (std::size_t i = 0; i < files.size(); ++i) {
            const FileCounts &file = files[i];
            out += std::string(i == 0 ? "\n      " : ",\n      ") + "{\"file\": " + jsonString(file.file) +
                   ", \"intended\": " + std::to_string(file.intended) + ", \"shown\": " + std::to_string(file.shown) +
                   ", \"player\": " + std::to_string(file.player) + ", \"findings\": " + kindsJson(file.kinds, false) +
                   "}";
        }
        out += files.empty() ? "]" : "\n    ]";
    }
    return out + "\n  }\n}\n";
}

}  // namespace subparse
