// The deepest element level of a parsed TinyXML tree, found without
// recursion, to check the nesting guard against what TinyXML really built.
#ifndef QEB_TESTS_TREE_DEPTH_H
#define QEB_TESTS_TREE_DEPTH_H

#include <cstddef>

class TiXmlDocument;

namespace qeb_test {

std::size_t treeDepth(const TiXmlDocument &document);

}  // namespace qeb_test

#endif
