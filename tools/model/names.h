// Names in a TTML document without a namespace-aware reader: local names of
// elements in TTML's namespace under any prefix, and attributes found by the
// namespace their prefix is bound to (TTML's parameter and styling
// vocabularies under any prefix).
#ifndef QEB_TOOLS_MODEL_NAMES_H
#define QEB_TOOLS_MODEL_NAMES_H

#include <string>
#include <vector>

class TiXmlAttribute;
class TiXmlElement;

namespace subparse {

enum class Vocabulary { none, parameter, styling, xml };

// "tt:p" -> "p".
std::string localName(const char *qualifiedName);
inline std::string localName(const std::string &qualifiedName) { return localName(qualifiedName.c_str()); }
// False for an element of a foreign vocabulary: its prefix (or, without
// one, the default namespace) bound to a namespace that is not TTML's.
bool inTtmlNamespace(const TiXmlElement &element);
// The TTML element `local`: its local name, in TTML's namespace.
bool isNamed(const TiXmlElement &element, const char *local);

// The value of the attribute `local` in `vocabulary` on this element only,
// or null. Vocabulary::none is an attribute without a prefix.
const char *findAttribute(const TiXmlElement &element, Vocabulary vocabulary, const char *local);

// The attributes in `vocabulary` on this element only that findAttribute
// finds (the first of each local name), in their order, in one pass over
// them: an element may hold tens of thousands.
std::vector<const TiXmlAttribute *> attributesIn(const TiXmlElement &element, Vocabulary vocabulary);

// The namespace `prefix` is bound to where the element stands (the empty
// prefix: the default namespace); null when none is.
const char *declaredNamespace(const TiXmlElement &element, const std::string &prefix);

// The part of a name before its first ':'; empty when it has none.
std::string prefixOf(const char *name);
std::string prefixOf(const std::string &name);

// The vocabulary a prefixed name on this element is in, by the same rule.
Vocabulary vocabularyOfName(const TiXmlElement &element, const std::string &qualifiedName);

}  // namespace subparse

#endif
