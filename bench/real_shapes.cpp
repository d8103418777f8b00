// Generated documents of the shapes real subtitle files have. Each states
// the cues and pairs a read cycle must hand out, counted per element kind
// below: an element without text gives all its attributes as pairs, one with
// text all but its times, and a cue only when its times are valid.
#include "real_shapes.h"

#include <cstdint>
#include <cstdio>

namespace qeb_bench {
namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kTtmlNamespace[] = " xmlns=\"http://www.w3.org/ns/ttml\"";
const char kStylingNamespace[] = " xmlns:tts=\"http://www.w3.org/ns/ttml#styling\"";
const char kMetadataNamespace[] = " xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\"";
const char kParameterNamespace[] = " xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\"";

// begin and end of cue `cue`, two seconds apart, one and a half long.
std::string clockTimes(uint32_t cue) {
    const uint32_t beginMs = cue * 2000;
    return " begin=\"" + clockTime(beginMs) + "\" end=\"" + clockTime(beginMs + 1500) + "\"";
}

const char *const kColours[] = {"white", "yellow", "cyan", "lime"};

// Head: metadata (three texts without times, each refused), `kStyles`
// styles chained by their style attribute, `kRegions` regions with a style
// inside each.
constexpr uint32_t kStyles = 40;
constexpr uint32_t kRegions = 8;

void appendStyledHead(Document &document) {
    std::string &out = document.text;
    out += "<head>\n<metadata>\n<ttm:title>Styled sample</ttm:title>\n"
           "<ttm:desc>Styles and regions in the head</ttm:desc>\n"
           "<ttm:copyright>Benchmark text</ttm:copyright>\n</metadata>\n<styling>\n";
    for (uint32_t s = 0; s < kStyles; ++s) {
        out += "<style xml:id=\"s" + std::to_string(s) +
               "\" tts:fontFamily=\"proportionalSansSerif\" tts:fontSize=\"1c 1c\" tts:color=\"" +
               kColours[s % 4] + "\" tts:backgroundColor=\"transparent\" tts:textAlign=\"center\"" +
               " tts:fontWeight=\"" + (s % 3 == 0 ? "bold" : "normal") + "\"";
        document.expectedPairs += 7;
        if (s > 0) {
            out += " style=\"s" + std::to_string(s - 1) + "\"";
            document.expectedPairs += 1;
        }
        out += "/>\n";
    }
    out += "</styling>\n<layout>\n";
    for (uint32_t r = 0; r < kRegions; ++r) {
        out += "<region xml:id=\"r" + std::to_string(r) + "\" tts:origin=\"10% " + std::to_string(10 * r) +
               "%\" tts:extent=\"80% 10%\" tts:displayAlign=\"after\" tts:padding=\"1px 2px\""
               " tts:writingMode=\"lrtb\" tts:showBackground=\"whenActive\">\n"
               "<style tts:backgroundColor=\"black\" tts:opacity=\"0.8\"/>\n</region>\n";
        document.expectedPairs += 7 + 2;
    }
    out += "</layout>\n</head>\n";
}

// A lyrics time "hh:mm:ss.fff": three fields of the clock form, then a dot.
std::string lyricsTime(uint32_t ms) {
    char text[24];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", ms / 3600000 % 100, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return text;
}

std::string lyricsTimes(uint32_t beginMs, uint32_t endMs) {
    return " begin=\"" + lyricsTime(beginMs) + "\" end=\"" + lyricsTime(endMs) + "\"";
}

// Short Japanese sentences, cycled through the cue texts.
const char *const kJapanese[] = {
    "今日はいい天気ですね",     "駅まで歩いて行きましょう", "彼はまだ来ていません",
    "この本はとても面白かった", "明日の朝、また会いましょう", "静かにしてください",
    "ありがとうございました",   "そんなことは知らなかった",
};
constexpr uint32_t kJapaneseCount = sizeof kJapanese / sizeof kJapanese[0];

}  // namespace

Document styledHeadDocument() {
    constexpr uint32_t kCues = 500;
    Document document{kDeclaration, kCues, 0};
    std::string &out = document.text;
    out += std::string("<tt") + kTtmlNamespace + kStylingNamespace + kMetadataNamespace + kParameterNamespace +
           " ttp:frameRate=\"30\" xml:lang=\"en\">\n";
    document.expectedPairs += 6;
    appendStyledHead(document);
    out += "<body region=\"r0\" style=\"s0\">\n<div style=\"s1\">\n";
    document.expectedPairs += 2 + 1;
    for (uint32_t cue = 0; cue < kCues; ++cue) {
        // The paragraph: a cue and three pairs; its span: one pair, refused.
        out += "<p xml:id=\"p" + std::to_string(cue) + "\"" + clockTimes(cue) + " style=\"s" +
               std::to_string(cue % kStyles) + "\" region=\"r" + std::to_string(cue % kRegions) + "\">Cue " +
               std::to_string(cue) + " says <span tts:fontStyle=\"italic\">this</span> and more<br/>on a second line</p>\n";
        document.expectedPairs += 3 + 1;
    }
    out += "</div>\n</body>\n</tt>\n";
    return document;
}

Document manyAttributesDocument() {
    constexpr uint32_t kCues = 1000;
    constexpr uint32_t kStyleCount = 4;
    constexpr uint32_t kRegionCount = 2;
    Document document{kDeclaration, kCues, 0};
    std::string &out = document.text;
    out += std::string("<tt") + kTtmlNamespace + " xmlns:tt=\"http://www.w3.org/ns/ttml\"" + kParameterNamespace +
           kStylingNamespace + kMetadataNamespace +
           " xmlns:ebuttm=\"urn:ebu:tt:metadata\" xmlns:ebutts=\"urn:ebu:tt:style\""
           " ttp:timeBase=\"media\" ttp:cellResolution=\"50 30\" xml:lang=\"en\" xml:space=\"default\">\n";
    document.expectedPairs += 11;
    // The one text of the head has no times: refused.
    out += "<head>\n<metadata><ebuttm:documentMetadata><ebuttm:conformsToStandard>urn:ebu:tt:distribution:2014-01"
           "</ebuttm:conformsToStandard></ebuttm:documentMetadata></metadata>\n<styling>\n";
    for (uint32_t s = 0; s < kStyleCount; ++s) {
        out += "<style xml:id=\"s" + std::to_string(s) +
               "\" tts:fontFamily=\"Verdana, Arial, sansSerif\" tts:fontSize=\"160%\" tts:lineHeight=\"125%\""
               " tts:color=\"#FFFFFF\" tts:backgroundColor=\"#000000C2\" ebutts:linePadding=\"0.5c\"/>\n";
        document.expectedPairs += 7;
    }
    out += "</styling>\n<layout>\n";
    for (uint32_t r = 0; r < kRegionCount; ++r) {
        out += "<region xml:id=\"r" + std::to_string(r) + "\" tts:origin=\"10% " + std::to_string(10 + 60 * r) +
               "%\" tts:extent=\"80% 20%\" tts:displayAlign=\"after\" tts:writingMode=\"lrtb\""
               " tts:overflow=\"visible\"/>\n";
        document.expectedPairs += 6;
    }
    out += "</layout>\n</head>\n<body>\n<div style=\"s0\">\n";
    document.expectedPairs += 1;
    for (uint32_t cue = 0; cue < kCues; ++cue) {
        // Ten attributes: a cue and eight pairs; the span two pairs, refused.
        out += "<p xml:id=\"sub" + std::to_string(cue) + "\"" + clockTimes(cue) + " region=\"r" +
               std::to_string(cue % kRegionCount) + "\" style=\"s" + std::to_string(cue % kStyleCount) +
               "\" tts:textAlign=\"center\" ebutts:multiRowAlign=\"center\" tts:direction=\"ltr\""
               " tts:unicodeBidi=\"normal\" ttm:role=\"dialogue\">Speaker line " +
               std::to_string(cue) + " with a few words<br/><span style=\"s" + std::to_string((cue + 1) % kStyleCount) +
               "\" tts:fontStyle=\"italic\">and the second line</span></p>\n";
        document.expectedPairs += 8 + 2;
    }
    out += "</div>\n</body>\n</tt>\n";
    return document;
}

Document japaneseSpansDocument() {
    constexpr uint32_t kCues = 1000;
    Document document{kDeclaration, kCues, 0};
    std::string &out = document.text;
    out += std::string("<tt") + kTtmlNamespace + kStylingNamespace + " xml:lang=\"ja\">\n<head>\n<styling>\n" +
           "<style xml:id=\"s1\" tts:color=\"white\" tts:fontFamily=\"proportionalSansSerif\"/>\n" +
           "<style xml:id=\"s2\" tts:color=\"yellow\" tts:fontFamily=\"proportionalSansSerif\"/>\n" +
           "</styling>\n</head>\n<body>\n<div>\n";
    document.expectedPairs += 3 + 3 + 3;
    for (uint32_t cue = 0; cue < kCues; ++cue) {
        // The paragraph: a cue and two pairs; each span one pair, refused.
        out += "<p xml:id=\"j" + std::to_string(cue) + "\"" + clockTimes(cue) + " style=\"s1\">" +
               kJapanese[cue % kJapaneseCount] + "。<span style=\"s2\">" + kJapanese[(cue + 3) % kJapaneseCount] +
               "</span><br/><span tts:fontStyle=\"italic\">" + kJapanese[(cue + 5) % kJapaneseCount] +
               "、" + kJapanese[(cue + 6) % kJapaneseCount] + "</span></p>\n";
        document.expectedPairs += 2 + 1 + 1;
    }
    out += "</div>\n</body>\n</tt>\n";
    return document;
}

Document refusedTimesDocument() {
    constexpr uint32_t kLines = 1000;
    constexpr uint32_t kWordsPerLine = 3;
    Document document{kDeclaration, 0, 0};
    std::string &out = document.text;
    out += std::string("<tt") + kTtmlNamespace + kStylingNamespace + kMetadataNamespace +
           " xml:lang=\"en\">\n<head>\n<metadata><ttm:title>Lyrics</ttm:title></metadata>\n"
           "<styling><style xml:id=\"s1\" tts:color=\"white\"/></styling>\n</head>\n<body>\n<div>\n";
    document.expectedPairs += 4 + 2;
    for (uint32_t line = 0; line < kLines; ++line) {
        // A line and each of its words: times refused, so no cue; the line's
        // style is its one pair.
        const uint32_t beginMs = line * 3250;
        out += "<p" + lyricsTimes(beginMs, beginMs + 3000) + " style=\"s1\">Line " + std::to_string(line) +
               " of the song";
        for (uint32_t word = 0; word < kWordsPerLine; ++word) {
            const uint32_t wordMs = beginMs + word * 1000;
            out += " <span" + lyricsTimes(wordMs, wordMs + 900) + ">word" + std::to_string(word) + "</span>";
        }
        out += "</p>\n";
        document.expectedPairs += 1;
    }
    out += "</div>\n</body>\n</tt>\n";
    return document;
}

bool realShapeByName(const std::string &name, Document *document) {
    if (name == "styled") {
        *document = styledHeadDocument();
    } else if (name == "attributes") {
        *document = manyAttributesDocument();
    } else if (name == "cjk") {
        *document = japaneseSpansDocument();
    } else if (name == "lyrics") {
        *document = refusedTimesDocument();
    } else {
        return false;
    }
    return true;
}

}  // namespace qeb_bench
