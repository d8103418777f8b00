/*
 * Both functions share one iterative walk that follows parent links, so a deeply nested tree
 * cannot exhaust the call stack.
 */
#include "support/tree_depth.h"

#include <tinyxml.h>

#include <algorithm>

namespace qeb_test {
namespace {

// Calls visit(node, depth) for every node below the document in document
// order, depth 1 for the top-level nodes.
template <typename Visit>
void walkInDocumentOrder(const TiXmlDocument &document, Visit visit) {
    std::size_t depth = 1;
    const TiXmlNode *node = document.FirstChild();
    while (node != nullptr) {
        visit(*node, depth);
        if (node->FirstChild() != nullptr) {
            node = node->FirstChild();
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling, giving up one depth per level. Arriving back at
        // the document ends the walk: in a tree of a holding b, leaving b climbs to a, then to the
        // document.
        while (node != nullptr && node->NextSibling() == nullptr) {
            node = node->Parent();
            if (node == &document) {
                node = nullptr;
            } else {
                --depth;
            }
        }
        if (node != nullptr) node = node->NextSibling();
    }
}

}  // namespace

std::size_t treeDepth(const TiXmlDocument &document) {
    std::size_t deepest = 0;
    walkInDocumentOrder(document, [&](const TiXmlNode &node, std::size_t depth) {
        // Text and comments are visited but don't count: <a><b>x</b></a> gives 2, though x is at
        // depth 3. With no elements the result is 0.
        if (node.ToElement() != nullptr) deepest = std::max(deepest, depth);
    });
    return deepest;
}

std::vector<const TiXmlElement *> elementsInDocumentOrder(const TiXmlDocument &document) {
    std::vector<const TiXmlElement *> elements;
    walkInDocumentOrder(document, [&](const TiXmlNode &node, std::size_t) {
        if (const TiXmlElement *element = node.ToElement()) elements.push_back(element);
    });
    return elements;
}

}  // namespace qeb_test
