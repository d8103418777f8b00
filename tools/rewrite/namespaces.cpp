// Names in the rewrite's start tags. TinyXML refuses a document with a
// name written twice in one tag, so the tt element reuses the bindings the
// original has: its frame rate goes under a prefix the original already
// binds to a parameter namespace the author's reading takes (TTML's, or an
// older draft's), and a new prefix is bound only where none is.
#include <tinyxml.h>

#include <set>
#include <string>

#include "model/names.h"
#include "rewrite/written_document.h"

namespace subparse {
namespace {

const char kParameterNamespace[] = "http://www.w3.org/ns/ttml#parameter";
const char kDeclaration[] = "xmlns:";
constexpr std::size_t kDeclarationLength = sizeof kDeclaration - 1;
// Parameters that change what a clock time with frames means; the rewrite's
// times are at 30 frames a second on the media time line.
const std::set<std::string> kFrameMeaningParameters = {"frameRate", "frameRateMultiplier", "subFrameRate", "timeBase",
                                                       "dropMode",  "clockMode",           "markerMode"};

struct ParameterPrefix {
    std::string prefix;
    bool declare = false;  // the tt must bind it
};

// TTML's own parameter namespace first, then any other the reading takes;
// else "ttp", or "ttp1", "ttp2", ... while the tt binds that to something else.
ParameterPrefix parameterPrefix(const TiXmlElement &root) {
    std::string taken;
    for (const TiXmlAttribute *attribute = root.FirstAttribute(); attribute; attribute = attribute->Next()) {
        const std::string name = attribute->Name();
        if (name.compare(0, kDeclarationLength, kDeclaration) != 0) continue;
        const std::string prefix = name.substr(kDeclarationLength);
        if (attribute->ValueStr() == kParameterNamespace) return {prefix, false};
        // A namespace the author's reading takes for TTML's parameters.
        if (taken.empty() && vocabularyOfName(root, prefix + ":frameRate") == Vocabulary::parameter) taken = prefix;
    }
    if (!taken.empty()) return {taken, false};
    std::string prefix = "ttp";
    for (int n = 1; root.Attribute((kDeclaration + prefix).c_str()); ++n) prefix = "ttp" + std::to_string(n);
    return {prefix, true};
}

}  // namespace

void StartTagAttributes::add(const std::string &name, const std::string &value) {
    const std::string written = asUtf8(name);
    if (!names_.insert(written).second) return;
    text_ += " " + written + "=\"" + escapedXml(value) + "\"";
}

// The rewrite's elements are unprefixed (the library only turns "<br/>" as
// written into white space), so a prefixed root lends its namespace as the
// default one, in place of any other default.
std::string rootAttributes(const TiXmlElement &root) {
    StartTagAttributes tag;
    const std::string rootPrefix = prefixOf(root.ValueStr());
    const char *bound = rootPrefix.empty() ? nullptr : declaredNamespace(root, rootPrefix);
    const std::string rootNamespace = bound != nullptr ? bound : "";
    const char *defaultNamespace = root.Attribute("xmlns");
    const bool rebindDefault = !rootNamespace.empty() && (!defaultNamespace || defaultNamespace != rootNamespace);
    if (rebindDefault) tag.add("xmlns", rootNamespace);
    const ParameterPrefix parameters = parameterPrefix(root);
    if (parameters.declare) tag.add(kDeclaration + parameters.prefix, kParameterNamespace);
    const std::string frameRate = parameters.prefix + ":frameRate";
    for (const TiXmlAttribute *attribute = root.FirstAttribute(); attribute; attribute = attribute->Next()) {
        const std::string name = attribute->Name();
        if (timingAttribute(name) || libraryReadsAsTime(name) || hidesContent(name, attribute->ValueStr())) continue;
        if (name == "xmlns" && rebindDefault) continue;
        // Under every prefix the reading takes for parameters, so no other
        // frame rate stands beside the rewrite's.
        if (vocabularyOfName(root, name) == Vocabulary::parameter && kFrameMeaningParameters.count(localName(name))) {
            if (name == frameRate) tag.add(frameRate, "30");
            continue;
        }
        tag.add(name, attribute->ValueStr());
    }
    tag.add(frameRate, "30");
    return tag.text();
}

}  // namespace subparse
