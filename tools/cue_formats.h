// Output formats of the subparse tool: a readable table, JSON holding every
// record field, SRT and WebVTT. Each writer turns converted documents into
// text; it never touches the library.
#ifndef QEB_TOOLS_CUE_FORMATS_H
#define QEB_TOOLS_CUE_FORMATS_H

#include <cstdint>
#include <functional>
#include <string>

#include "cue_records.h"

namespace subparse {

enum class Format { Table, Json, Srt, Vtt };

// "table", "json", "srt" or "vtt"; false for anything else.
bool formatNamed(const std::string &name, Format *format);

// Hours (at least two digits, never capped), minutes, seconds and
// milliseconds: 01:02:03,456 with ',' and 100:00:00.000 with '.'.
// A negative time gets a leading '-'.
std::string clockTime(int64_t ms, char fractionSeparator);

// Length of the valid UTF-8 sequence at bytes[at], or 0 when there is none.
std::size_t utf8SequenceLength(const std::string &bytes, std::size_t at);

// A JSON string literal, quotes included. Valid UTF-8 passes through; a byte
// that is not part of valid UTF-8 is taken as Latin-1 (TinyXML hands out
// legacy-encoded documents byte for byte), so the output is always JSON.
std::string jsonString(const std::string &bytes);

// Text on one line: control bytes and the backslash as C escapes, and the
// double quote escaped when quoteMark is set.
std::string displayText(const std::string &bytes, bool quoteMark);

// Cue text as SRT or WebVTT lines: carriage returns and blank lines dropped
// (a blank line would end the cue early); for WebVTT also &, < and > as
// character references, so text never reads as markup or as "-->".
std::string srtCueText(const std::string &text);
std::string vttCueText(const std::string &text);

// Writes documents one after the other in one format. Cues are numbered
// across documents, so several segments make one SRT or WebVTT file.
class OutputWriter {
public:
    using Warn = std::function<void(const std::string &line)>;
    OutputWriter(Format format, Warn warn);

    std::string header();
    std::string document(const Document &document);
    std::string footer();

private:
    std::string table(const Document &document) const;
    std::string json(const Document &document);
    std::string subtitles(const Document &document);

    Format format_;
    Warn warn_;
    uint64_t nextCueNumber_ = 1;
    bool firstDocument_ = true;
};

}  // namespace subparse

#endif
