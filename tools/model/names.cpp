// A prefix counts for a vocabulary when the nearest xmlns declaration binds
// it to a namespace ending in "#parameter" or "#styling" (TTML 1, TTML 2 and
// the older drafts all end so); an undeclared "ttp" or "tts" is taken at
// its word, as real files often forget the declaration. Elements are TTML's
// in http://www.w3.org/ns/ttml and in the DFXP drafts' .../ttaf1, and when
// no declaration binds their prefix, for the same reason.
#include "model/names.h"

#include <tinyxml.h>

#include <cstring>
#include <map>
#include <set>

namespace subparse {
namespace {

bool endsWith(const char *text, const char *tail) {
    const std::size_t length = std::strlen(text);
    const std::size_t tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

Vocabulary vocabularyOf(const TiXmlElement &element, const std::string &prefix) {
    if (prefix.empty()) return Vocabulary::none;
    if (prefix == "xml") return Vocabulary::xml;
    if (const char *uri = declaredNamespace(element, prefix)) {
        if (endsWith(uri, "#parameter")) return Vocabulary::parameter;
        if (endsWith(uri, "#styling")) return Vocabulary::styling;
        return Vocabulary::none;
    }
    if (prefix == "ttp") return Vocabulary::parameter;
    if (prefix == "tts") return Vocabulary::styling;
    return Vocabulary::none;
}

}  // namespace

const char *declaredNamespace(const TiXmlElement &element, const std::string &prefix) {
    const std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
    for (const TiXmlNode *node = &element; node != nullptr; node = node->Parent()) {
        const TiXmlElement *scope = node->ToElement();
        if (scope == nullptr) continue;
        if (const char *uri = scope->Attribute(declaration.c_str())) return uri;
    }
    return nullptr;
}

std::string prefixOf(const char *name) {
    const char *colon = std::strchr(name, ':');
    return colon != nullptr ? std::string(name, colon) : std::string();
}

std::string prefixOf(const std::string &name) { return prefixOf(name.c_str()); }

std::string localName(const char *qualifiedName) {
    const char *colon = std::strrchr(qualifiedName, ':');
    return colon != nullptr ? colon + 1 : qualifiedName;
}

bool inTtmlNamespace(const TiXmlElement &element) {
    const char *name = element.Value();
    const char *colon = std::strrchr(name, ':');
    const std::string prefix = colon != nullptr ? std::string(name, colon) : std::string();
    const char *uri = declaredNamespace(element, prefix);
    if (uri == nullptr || *uri == '\0') return true;
    if (std::strcmp(uri, "http://www.w3.org/ns/ttml") == 0) return true;
    return std::strncmp(uri, "http://www.w3.org/", 18) == 0 && endsWith(uri, "/ttaf1");
}

bool isNamed(const TiXmlElement &element, const char *local) {
    return localName(element.Value()) == local && inTtmlNamespace(element);
}

const char *findAttribute(const TiXmlElement &element, Vocabulary vocabulary, const char *local) {
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        const char *name = a->Name();
        const char *colon = std::strchr(name, ':');
        const char *attributeLocal = colon != nullptr ? colon + 1 : name;
        if (std::strcmp(attributeLocal, local) != 0) continue;
        const std::string prefix = prefixOf(name);
        if (prefix == "xmlns") continue;
        if (vocabularyOf(element, prefix) == vocabulary) return a->Value();
    }
    return nullptr;
}

std::vector<const TiXmlAttribute *> attributesIn(const TiXmlElement &element, Vocabulary vocabulary) {
    std::vector<const TiXmlAttribute *> found;
    std::map<std::string, Vocabulary> vocabularyByPrefix;  // few prefixes, looked up in scope once each
    std::set<std::string> seen;
    for (const TiXmlAttribute *a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
        const char *name = a->Name();
        const char *colon = std::strchr(name, ':');
        const std::string prefix = prefixOf(name);
        if (prefix == "xmlns") continue;
        auto known = vocabularyByPrefix.find(prefix);
        if (known == vocabularyByPrefix.end())
            known = vocabularyByPrefix.emplace(prefix, vocabularyOf(element, prefix)).first;
        if (known->second != vocabulary) continue;
        if (seen.insert(colon != nullptr ? colon + 1 : name).second) found.push_back(a);
    }
    return found;
}

Vocabulary vocabularyOfName(const TiXmlElement &element, const std::string &qualifiedName) {
    const std::string prefix = prefixOf(qualifiedName);
    if (prefix.empty() || prefix == "xmlns") return Vocabulary::none;
    return vocabularyOf(element, prefix);
}

}  // namespace subparse
