// A parsed TinyXML tree read without recursion: its deepest element level,
// to check the nesting guard against what TinyXML really built, and its
// elements in document order, as the library numbers them.
#ifndef QEB_TESTS_TREE_DEPTH_H
#define QEB_TESTS_TREE_DEPTH_H

#include <cstddef>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace qeb_test {

std::size_t treeDepth(const TiXmlDocument &document);

std::vector<const TiXmlElement *> elementsInDocumentOrder(const TiXmlDocument &document);

}  // namespace qeb_test

#endif
