// Generated documents of the shapes real subtitle files have, each with the
// conversion a read cycle must hand out: elements without text give all
// their attributes as pairs, text elements all but their times, and a cue
// when those times are valid.
#include "real_shapes.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace qeb_bench {
namespace {

using qeb_test::Attribute;
using qeb_test::GeneratedDocument;
using qeb_test::Pair;
using qeb_test::plainAttribute;
using qeb_test::TimedDocumentWriter;
using qeb_test::TimedParagraph;
using qeb_test::TimeForm;

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The namespace declarations are ordinary attributes here: each root that lists them also expects
// them back as pairs.
const Attribute kTtmlNamespace = plainAttribute("xmlns", "http://www.w3.org/ns/ttml");
const Attribute kStylingNamespace = plainAttribute("xmlns:tts", "http://www.w3.org/ns/ttml#styling");
const Attribute kMetadataNamespace = plainAttribute("xmlns:ttm", "http://www.w3.org/ns/ttml#metadata");
const Attribute kParameterNamespace = plainAttribute("xmlns:ttp", "http://www.w3.org/ns/ttml#parameter");

// Uses the written form of each value, while element() takes the read form for the expected pairs.
// The space ahead of each attribute lets the result follow a tag name directly.
std::string attributesMarkup(const std::vector<Attribute> &attributes) {
    std::string markup;
    for (const Attribute &a : attributes) markup += " " + a.name + "=\"" + a.written + "\"";
    return markup;
}

// One element without text whose start tag ends with `close` (">" or
// "/>"): its attributes are all pairs.
void element(TimedDocumentWriter &writer, const std::string &name, const std::vector<Attribute> &attributes,
             const char *close) {
    // Each pair gets element number 1, because the piece holds just this one start tag. Pairs keep
    // the order of the attributes. With ">" the element stays open, and the caller must write its
    // end tag later.
    std::vector<Pair> pairs;
    for (const Attribute &a : attributes) pairs.push_back({1, a.name, a.read});
    writer.structure("<" + name + attributesMarkup(attributes) + close, 1, pairs);
}

// An element with text and no times: refused, and nothing to hand out.
void untimedText(TimedDocumentWriter &writer, const std::string &name, const std::string &text) {
    // The text goes into the markup as it is, so it must hold no characters that need escaping.
    // The count of 1 has no pairs beside it.
    writer.structure("<" + name + ">" + text + "</" + name + ">\n", 1);
}

// Cue `cue` in clock time: two seconds apart, one and a half long.
void setClockTimes(TimedParagraph &p, uint32_t cue) {
    // Cue 3 runs from 6000 to 7500 ms. The cast comes before the multiplication, so the product is
    // formed in 64 bits.
    const int64_t beginMs = int64_t{cue} * 2000;
    p.begin = {beginMs, TimeForm::Clock};
    p.end = {beginMs + 1500, TimeForm::Clock};
}

// Picked by s % 4 below, so that divisor must follow the number of colours.
const char *const kColours[] = {"white", "yellow", "cyan", "lime"};
// Also the divisor for the cues' style references in styledHeadDocument, as kRegions is for their
// regions, so each reference names an element that the head declares.
constexpr uint32_t kStyles = 40;
constexpr uint32_t kRegions = 8;

// Metadata (three texts without times, each refused), kStyles styles
// chained by their style attribute, kRegions regions with a style inside.
void writeStyledHead(TimedDocumentWriter &writer) {
    // Counts head and metadata. The end tags in later pieces add nothing to a count, so the next
    // one counts only styling.
    writer.structure("<head>\n<metadata>\n", 2);
    untimedText(writer, "ttm:title", "Styled sample");
    untimedText(writer, "ttm:desc", "Styles and regions in the head");
    untimedText(writer, "ttm:copyright", "Benchmark text");
    writer.structure("</metadata>\n<styling>\n", 1);
    for (uint32_t s = 0; s < kStyles; ++s) {
        std::vector<Attribute> attributes = {plainAttribute("xml:id", "s" + std::to_string(s)),
                                             plainAttribute("tts:fontFamily", "proportionalSansSerif"),
                                             plainAttribute("tts:fontSize", "1c 1c"),
                                             plainAttribute("tts:color", kColours[s % 4]),
                                             plainAttribute("tts:backgroundColor", "transparent"),
                                             plainAttribute("tts:textAlign", "center"),
                                             plainAttribute("tts:fontWeight", s % 3 == 0 ? "bold" : "normal")};
        // Style s0 has nothing to refer to and gives seven pairs. Each later one names its
        // predecessor and gives eight, so s39 leads back to s0 through 39 references.
        if (s > 0) attributes.push_back(plainAttribute("style", "s" + std::to_string(s - 1)));
        element(writer, "style", attributes, "/>\n");
    }
    writer.structure("</styling>\n<layout>\n", 1);
    for (uint32_t r = 0; r < kRegions; ++r) {
        // Left open with ">" so that the style below lands inside it; the end tag follows that
        // style. The origin moves down by 10% for each region, so r3 is at "10% 30%".
        element(writer, "region",
                {plainAttribute("xml:id", "r" + std::to_string(r)),
                 plainAttribute("tts:origin", "10% " + std::to_string(10 * r) + "%"),
                 plainAttribute("tts:extent", "80% 10%"), plainAttribute("tts:displayAlign", "after"),
                 plainAttribute("tts:padding", "1px 2px"), plainAttribute("tts:writingMode", "lrtb"),
                 plainAttribute("tts:showBackground", "whenActive")},
                ">\n");
        element(writer, "style", {plainAttribute("tts:backgroundColor", "black"), plainAttribute("tts:opacity", "0.8")},
                "/>\n");
        writer.structure("</region>\n");
    }
    writer.structure("</layout>\n</head>\n");
}

// A lyrics time "hh:mm:ss.fff": three fields of the clock form, then a dot.
std::string lyricsTimes(uint32_t beginMs, uint32_t endMs) {
    // Two times of under 100 hours take 40 characters, and the largest 32-bit value adds only two
    // digits to each hour field, so the text always fits.
    char text[128];
    // Each field is divided out and then reduced to its own range, except the hours, which may
    // grow past two digits. 3246750 ms becomes 00:54:06.750.
    std::snprintf(text, sizeof text, " begin=\"%02u:%02u:%02u.%03u\" end=\"%02u:%02u:%02u.%03u\"", beginMs / 3600000,
                  beginMs / 60000 % 60, beginMs / 1000 % 60, beginMs % 1000, endMs / 3600000, endMs / 60000 % 60,
                  endMs / 1000 % 60, endMs % 1000);
    return text;
}

// Short Japanese sentences, cycled through the cue texts.
const char *const kJapanese[] = {
    "今日はいい天気ですね",     "駅まで歩いて行きましょう", "彼はまだ来ていません",
    "この本はとても面白かった", "明日の朝、また会いましょう", "静かにしてください",
    "ありがとうございました",   "そんなことは知らなかった",
};
// Taken from the array, so the indexes into it stay in range when sentences are added or removed.
constexpr uint32_t kJapaneseCount = sizeof kJapanese / sizeof kJapanese[0];

}  // namespace

GeneratedDocument styledHeadDocument() {
    constexpr uint32_t kCues = 500;
    TimedDocumentWriter writer;
    writer.structure(kDeclaration);
    element(writer, "tt",
            {kTtmlNamespace, kStylingNamespace, kMetadataNamespace, kParameterNamespace,
             plainAttribute("ttp:frameRate", "30"), plainAttribute("xml:lang", "en")},
            ">\n");
    // Must come before the cues, whose style and region references name what it declares.
    writeStyledHead(writer);
    element(writer, "body", {plainAttribute("region", "r0"), plainAttribute("style", "s0")}, ">\n");
    element(writer, "div", {plainAttribute("style", "s1")}, ">\n");
    for (uint32_t cue = 0; cue < kCues; ++cue) {
        TimedParagraph p;
        setClockTimes(p, cue);
        p.before = {plainAttribute("xml:id", "p" + std::to_string(cue))};
        // Style and region cycle separately: cue 50 refers to s10 and r2.
        p.after = {plainAttribute("style", "s" + std::to_string(cue % kStyles)),
                   plainAttribute("region", "r" + std::to_string(cue % kRegions))};
        p.content = "Cue " + std::to_string(cue) +
                    " says <span tts:fontStyle=\"italic\">this</span> and more<br/>on a second line";
        // Only the text ahead of the span is expected, without its trailing space. What follows
        // the span, line-break tag included, is in the markup alone.
        p.text = "Cue " + std::to_string(cue) + " says";
        p.innerElements = 1;  // the span: its style a pair, its text refused
        p.innerPairs = {{1, "tts:fontStyle", "italic"}};
        writer.paragraph(p);
        writer.structure("\n");
    }
    writer.structure("</div>\n</body>\n</tt>\n");
    return writer.document();
}

GeneratedDocument manyAttributesDocument() {
    constexpr uint32_t kCues = 1000;
    constexpr uint32_t kStyleCount = 4;
    constexpr uint32_t kRegionCount = 2;
    TimedDocumentWriter writer;
    writer.structure(kDeclaration);
    // Eleven attributes, so eleven pairs for the root. The tt prefix is bound to the same
    // namespace as the default one, and both declarations count.
    element(writer, "tt",
            {kTtmlNamespace, plainAttribute("xmlns:tt", "http://www.w3.org/ns/ttml"), kParameterNamespace,
             kStylingNamespace, kMetadataNamespace, plainAttribute("xmlns:ebuttm", "urn:ebu:tt:metadata"),
             plainAttribute("xmlns:ebutts", "urn:ebu:tt:style"), plainAttribute("ttp:timeBase", "media"),
             plainAttribute("ttp:cellResolution", "50 30"), plainAttribute("xml:lang", "en"),
             plainAttribute("xml:space", "default")},
            ">\n");
    // Three start tags: head, metadata and the documentMetadata element, which stays open around
    // the text that follows.
    writer.structure("<head>\n<metadata><ebuttm:documentMetadata>", 3);
    untimedText(writer, "ebuttm:conformsToStandard", "urn:ebu:tt:distribution:2014-01");
    writer.structure("</ebuttm:documentMetadata></metadata>\n<styling>\n", 1);
    for (uint32_t s = 0; s < kStyleCount; ++s) {
        // The styles differ only in their id, so this shape's weight lies in the paragraphs.
        element(writer, "style",
                {plainAttribute("xml:id", "s" + std::to_string(s)),
                 plainAttribute("tts:fontFamily", "Verdana, Arial, sansSerif"), plainAttribute("tts:fontSize", "160%"),
                 plainAttribute("tts:lineHeight", "125%"), plainAttribute("tts:color", "#FFFFFF"),
                 plainAttribute("tts:backgroundColor", "#000000C2"), plainAttribute("ebutts:linePadding", "0.5c")},
                "/>\n");
    }
    writer.structure("</styling>\n<layout>\n", 1);
    for (uint32_t r = 0; r < kRegionCount; ++r) {
        // Closed at once, unlike the regions of the styled head, so no end tag follows. The
        // origins are "10% 10%" for r0 and "10% 70%" for r1.
        element(writer, "region",
                {plainAttribute("xml:id", "r" + std::to_string(r)),
                 plainAttribute("tts:origin", "10% " + std::to_string(10 + 60 * r) + "%"),
                 plainAttribute("tts:extent", "80% 20%"), plainAttribute("tts:displayAlign", "after"),
                 plainAttribute("tts:writingMode", "lrtb"), plainAttribute("tts:overflow", "visible")},
                "/>\n");
    }
    writer.structure("</layout>\n</head>\n<body>\n", 1);
    element(writer, "div", {plainAttribute("style", "s0")}, ">\n");
    for (uint32_t cue = 0; cue < kCues; ++cue) {
        TimedParagraph p;
        setClockTimes(p, cue);
        p.before = {plainAttribute("xml:id", "sub" + std::to_string(cue))};
        // These seven, with the id, begin and end, make ten attributes. The times are not handed
        // out as pairs, which leaves eight.
        p.after = {plainAttribute("region", "r" + std::to_string(cue % kRegionCount)),
                   plainAttribute("style", "s" + std::to_string(cue % kStyleCount)),
                   plainAttribute("tts:textAlign", "center"),
                   plainAttribute("ebutts:multiRowAlign", "center"),
                   plainAttribute("tts:direction", "ltr"),
                   plainAttribute("tts:unicodeBidi", "normal"),
                   plainAttribute("ttm:role", "dialogue")};
        // One style further than the paragraph's own: cue 7 has s3 and its span s0. The same
        // string goes into the markup and the expected pair, so the two cannot drift apart.
        const std::string spanStyle = "s" + std::to_string((cue + 1) % kStyleCount);
        p.content = "Speaker line " + std::to_string(cue) + " with a few words<br/><span style=\"" + spanStyle +
                    "\" tts:fontStyle=\"italic\">and the second line</span>";
        // Ends at the line-break tag, which stands last before the span and so leaves no white
        // space in the expected text.
        p.text = "Speaker line " + std::to_string(cue) + " with a few words";
        p.innerElements = 1;  // the span: two pairs, its text refused
        // Both pairs carry number 1 because they sit on the same span.
        p.innerPairs = {{1, "style", spanStyle}, {1, "tts:fontStyle", "italic"}};
        writer.paragraph(p);
        writer.structure("\n");
    }
    writer.structure("</div>\n</body>\n</tt>\n");
    return writer.document();
}

GeneratedDocument japaneseSpansDocument() {
    constexpr uint32_t kCues = 1000;
    TimedDocumentWriter writer;
    writer.structure(kDeclaration);
    element(writer, "tt", {kTtmlNamespace, kStylingNamespace, plainAttribute("xml:lang", "ja")}, ">\n");
    writer.structure("<head>\n<styling>\n", 2);
    // The colour name doubles as the style's id, which is what the cues and spans refer to by
    // "white" and "yellow".
    for (const char *colour : {"white", "yellow"}) {
        element(writer, "style",
                {plainAttribute("xml:id", colour), plainAttribute("tts:color", colour),
                 plainAttribute("tts:fontFamily", "proportionalSansSerif")},
                "/>\n");
    }
    // Counts body and div; the two end tags ahead of them are not counted.
    writer.structure("</styling>\n</head>\n<body>\n<div>\n", 2);
    for (uint32_t cue = 0; cue < kCues; ++cue) {
        TimedParagraph p;
        setClockTimes(p, cue);
        p.before = {plainAttribute("xml:id", "j" + std::to_string(cue))};
        p.after = {plainAttribute("style", "white")};
        // The offsets 0, 3, 5 and 6 give four different sentences per cue, as long as the list has
        // at least seven. Cue 5 takes entries 5, 0, 2 and 3.
        const std::string first = std::string(kJapanese[cue % kJapaneseCount]) + "。";
        p.content = first + "<span style=\"yellow\">" + kJapanese[(cue + 3) % kJapaneseCount] +
                    "</span><br/><span tts:fontStyle=\"italic\">" + kJapanese[(cue + 5) % kJapaneseCount] + "、" +
                    kJapanese[(cue + 6) % kJapaneseCount] + "</span>";
        // The span follows the full stop directly, so the first sentence is the whole expected
        // text, with no space to trim.
        p.text = first;
        p.innerElements = 2;  // the spans: one pair each, their texts refused
        // The spans are siblings here, yet numbered 1 and 2 just like nested ones: the number
        // follows document order, not depth.
        p.innerPairs = {{1, "style", "yellow"}, {2, "tts:fontStyle", "italic"}};
        writer.paragraph(p);
        writer.structure("\n");
    }
    writer.structure("</div>\n</body>\n</tt>\n");
    return writer.document();
}

GeneratedDocument refusedTimesDocument() {
    constexpr uint32_t kLines = 1000;
    constexpr int32_t kWordsPerLine = 3;
    TimedDocumentWriter writer;
    writer.structure(kDeclaration);
    element(writer, "tt", {kTtmlNamespace, kStylingNamespace, kMetadataNamespace, plainAttribute("xml:lang", "en")},
            ">\n");
    writer.structure("<head>\n<metadata>", 2);
    untimedText(writer, "ttm:title", "Lyrics");
    writer.structure("</metadata>\n<styling>", 1);
    element(writer, "style", {plainAttribute("xml:id", "s1"), plainAttribute("tts:color", "white")}, "/>");
    writer.structure("</styling>\n</head>\n<body>\n<div>\n", 2);
    for (uint32_t line = 0; line < kLines; ++line) {
        // The line and its words are text elements whose times are all
        // refused: no cue, and the line's style its one pair.
        const uint32_t beginMs = line * 3250;
        std::string markup = "<p" + lyricsTimes(beginMs, beginMs + 3000) + " style=\"s1\">Line " +
                             std::to_string(line) + " of the song";
        for (int32_t word = 0; word < kWordsPerLine; ++word) {
            // Words start a second apart and last 900 ms, so the third ends 2900 ms after the line
            // begins, inside the line's 3000 ms.
            const uint32_t wordMs = beginMs + static_cast<uint32_t>(word) * 1000;
            markup += " <span" + lyricsTimes(wordMs, wordMs + 900) + ">word" + std::to_string(word) + "</span>";
        }
        // Four elements: the paragraph, numbered 1, and its three words. The begin and end
        // attributes are left out of the pairs although they are refused, and the words have no
        // other attributes.
        writer.structure(markup + "</p>\n", 1 + kWordsPerLine, {{1, "style", "s1"}});
    }
    writer.structure("</div>\n</body>\n</tt>\n");
    return writer.document();
}

// Each call builds its document anew. An unknown name returns false before anything is assigned,
// and documentByName passes that result on to its own caller.
bool realShapeByName(const std::string &name, GeneratedDocument *document) {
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
