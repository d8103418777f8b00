// The bytes the rewrite reads a document from. The rewrite is UTF-8 and
// declares it, so it takes the characters the author wrote: a UTF-16 or
// UTF-32 file, which the library refuses, through iconv (glibc's), and a
// character reference as the character it names, where the library would
// keep only its lowest byte.
#include <errno.h>
#include <iconv.h>

#include <cstring>

#include "model/references.h"
#include "player/library_session.h"
#include "player/refusal_reason.h"
#include "player/xml_read.h"
#include "rewrite/rewrite.h"

namespace subparse {
namespace {

// False, with why, where iconv stops.
bool convertedToUtf8(const std::string &bytes, const WideEncoding &encoding, std::string *converted, std::string *why) {
    const iconv_t converter = iconv_open("UTF-8", encoding.iconvName.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        *why = "the file is " + encoding.shown + ", which iconv cannot convert here: " + std::strerror(errno);
        return false;
    }
    std::string input = bytes;
    char *in = &input[0];
    std::size_t inLeft = input.size();
    char buffer[4096];
    bool done = false;
    while (!done) {
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        // The last call, without input, ends any shift state.
        const std::size_t result = inLeft > 0 ? iconv(converter, &in, &inLeft, &out, &outLeft)
                                              : iconv(converter, nullptr, nullptr, &out, &outLeft);
        const int error = errno;
        converted->append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1)) {
            done = inLeft == 0 && out == buffer;
            continue;
        }
        if (error == E2BIG) continue;
        *why = "the file is " + encoding.shown + ", and iconv stops at byte " + std::to_string(input.size() - inLeft) +
               ": " + std::strerror(error);
        iconv_close(converter);
        return false;
    }
    iconv_close(converter);
    return true;
}

}  // namespace

RewriteReading readForRewrite(const std::string &bytes, uint32_t chunkBytes, LibrarySession &session,
                              std::size_t deepestReading) {
    RewriteReading reading;
    reading.bytes = bytes;
    WideEncoding encoding;
    if (wideEncodingOf(bytes, &encoding)) {
        reading.bytes.clear();
        if (!convertedToUtf8(bytes, encoding, &reading.bytes, &reading.conversionError)) {
            reading.author.error = reading.conversionError;
            return reading;
        }
    }
    // The library's own hold of the bytes decides the element numbers.
    std::string heldBytes = reading.bytes;
    reading.library = session.runDocument(heldBytes, chunkBytes, 0, false);
    // The rewrite asks only whether the library read the bytes, not for
    // its cues: they go before the author's reading is made.
    reading.library.records = Document();
    const bool libraryRead = reading.library.sent && reading.library.read;
    reading.deep = !libraryRead && !nestsWithinLibraryBound(reading.bytes);
    reading.author = readAsAuthorMeant(referencesAsCharacters(reading.bytes), heldBytes,
                                       reading.deep ? deepestReading : kLibraryNestingBound, KeptParses::OriginalOnly);
    return reading;
}

}  // namespace subparse
