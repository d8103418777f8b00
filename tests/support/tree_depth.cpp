#include "support/tree_depth.h"

#include <tinyxml.h>

#include <algorithm>

namespace qeb_test {

std::size_t treeDepth(const TiXmlDocument &document) {
    std::size_t deepest = 0;
    std::size_t depth = 0;
    const TiXmlNode *node = document.FirstChild();
    while (node != nullptr) {
        if (node->ToElement() != nullptr) deepest = std::max(deepest, depth + 1);
        if (node->FirstChild() != nullptr) {
            node = node->FirstChild();
            ++depth;
            continue;
        }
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
    return deepest;
}

}  // namespace qeb_test
