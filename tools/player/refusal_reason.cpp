// Checks in the order one cause hides the next: a wide encoding shows as
// NUL bytes, a NUL ends the text, and too deep a nesting must be found
// before TinyXML recurses into it.
#include "player/refusal_reason.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <string>

#include "player/markup_scan.h"
#include "player/xml_read.h"

namespace subparse {
namespace {

struct ByteOrderMark {
    const char *bytes;
    std::size_t length;
    WideEncoding encoding;
};

// A document's markup is ASCII, so in a wide encoding the bytes of each
// character but one are mostly NUL: counted over the first 4 KiB, residue by
// residue of the offset.
bool wideWithoutMark(const std::string &bytes, WideEncoding *encoding) {
    const std::size_t sample = std::min<std::size_t>(bytes.size(), 4096) & ~static_cast<std::size_t>(3);
    if (sample < 4) return false;
    std::array<std::size_t, 4> zeros{};
    for (std::size_t i = 0; i < sample; ++i) zeros[i % 4] += bytes[i] == '\0' ? 1 : 0;
    const std::size_t perResidue = sample / 4;
    const auto mostly = [&](std::size_t count) { return count * 10 >= perResidue * 9; };
    const auto seldom = [&](std::size_t count) { return count * 2 < perResidue; };
    const auto named = [&](const char *name) {
        *encoding = {std::string(name) + " without a byte order mark", name};
        return true;
    };
    if (mostly(zeros[1]) && mostly(zeros[2]) && mostly(zeros[3]) && seldom(zeros[0])) return named("UTF-32LE");
    if (mostly(zeros[0]) && mostly(zeros[1]) && mostly(zeros[2]) && seldom(zeros[3])) return named("UTF-32BE");
    const std::size_t evenZeros = zeros[0] + zeros[2];
    const std::size_t oddZeros = zeros[1] + zeros[3];
    if (oddZeros * 2 >= perResidue * 2 && evenZeros * 10 < perResidue * 2) return named("UTF-16LE");
    if (evenZeros * 2 >= perResidue * 2 && oddZeros * 10 < perResidue * 2) return named("UTF-16BE");
    return false;
}

}  // namespace

bool wideEncodingOf(const std::string &bytes, WideEncoding *encoding) {
    // UTF-32LE's mark begins with UTF-16LE's, so it is tried first.
    static const ByteOrderMark kMarks[] = {
        {"\xFF\xFE\0\0", 4, {"UTF-32LE with a byte order mark", "UTF-32"}},
        {"\0\0\xFE\xFF", 4, {"UTF-32BE with a byte order mark", "UTF-32"}},
        {"\xFF\xFE", 2, {"UTF-16LE with a byte order mark", "UTF-16"}},
        {"\xFE\xFF", 2, {"UTF-16BE with a byte order mark", "UTF-16"}},
    };
    for (const ByteOrderMark &mark : kMarks) {
        if (bytes.compare(0, mark.length, mark.bytes, mark.length) == 0) {
            *encoding = mark.encoding;
            return true;
        }
    }
    return wideWithoutMark(bytes, encoding);
}

namespace {

// A file name as one shell word.
std::string shellWord(const std::string &name) {
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/+-,:@%") ==
            std::string::npos &&
        !name.empty() && name[0] != '-')
        return name;
    std::string quoted = "'";
    for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string iconvCommand(const WideEncoding &encoding, const std::string &fileName) {
    const std::string command = "iconv -f " + encoding.iconvName + " -t UTF-8";
    if (fileName == "-") return command;
    const std::size_t slash = fileName.rfind('/');
    const std::size_t dot = fileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
    const std::string converted = hasExtension ? fileName.substr(0, dot) + "-utf8" + fileName.substr(dot)
                                               : fileName + "-utf8";
    return command + " " + shellWord(fileName) + " > " + shellWord(converted);
}

std::string tinyXmlReason(const std::string &bytes, const MarkupScan &scan) {
    TiXmlDocument document;
    parseText(bytes, &document);
    if (document.Error()) {
        if (scan.attributeTwice && document.ErrorId() == TiXmlBase::TIXML_ERROR_PARSING_ELEMENT &&
            static_cast<std::size_t>(document.ErrorRow()) == scan.twiceLine) {
            return "line " + std::to_string(scan.twiceLine) + ": <" + scan.twiceElement + "> has the attribute \"" +
                   scan.twiceAttribute + "\" twice";
        }
        // TinyXML gives row 0 when it kept no location, as at an element
        // the text ends inside.
        if (document.ErrorRow() <= 0) {
            return std::string("the XML reader stops, naming no line or column: ") + document.ErrorDesc();
        }
        return "the XML reader stops at line " + std::to_string(document.ErrorRow()) + ", column " +
               std::to_string(document.ErrorCol()) + ": " + document.ErrorDesc();
    }
    if (document.FirstChildElement() != nullptr) return "";
    if (scan.internalSubset) {
        return "the DOCTYPE at line " + std::to_string(scan.doctypeLine) +
               " has an internal subset ([...]): TinyXML ends the DOCTYPE at the first '>' inside it and then "
               "reads no root element";
    }
    if (scan.textBeforeFirstElementLine != 0) {
        return "text before the first element, at line " + std::to_string(scan.textBeforeFirstElementLine) +
               ", ends TinyXML's read: it reads no root element";
    }
    return "the document has no root element";
}

}  // namespace

std::string nestingReason(const std::string &bytes) {
    return "elements nest " + std::to_string(deepestNesting(bytes)) +
           " deep, and the library reads none nested more than " + std::to_string(kLibraryNestingBound) + " deep";
}

std::string refusalReason(const std::string &bytes, const std::string &fileName) {
    WideEncoding encoding;
    if (wideEncodingOf(bytes, &encoding)) {
        return "the file is " + encoding.shown +
               ", and the library reads only 8-bit text; convert it with: " + iconvCommand(encoding, fileName);
    }
    // Like the library, the scan and TinyXML read only up to the first NUL.
    std::string reason;
    if (!nestsWithinLibraryBound(bytes)) {
        reason = nestingReason(bytes);
    } else {
        reason = tinyXmlReason(bytes, scanMarkup(bytes.c_str()));
    }
    const std::size_t nul = bytes.find('\0');
    if (reason.empty() || nul == std::string::npos) return reason;
    return "a NUL byte at offset " + std::to_string(nul) + " ends the text there";
}

std::string notReadProblem(const ReadOutcome &outcome, const std::string &bytes, const std::string &fileName) {
    if (!outcome.sent) return "the library refused the piece at byte " + std::to_string(outcome.refusedAt);
    const std::string reason = refusalReason(bytes, fileName);
    return "the library refused the document" + (reason.empty() ? "" : ": " + reason);
}

}  // namespace subparse
