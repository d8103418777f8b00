// Which elements count: body, div, p, span, br and set by local name in
// TTML's namespace; any other TTML element in the body (metadata) is kept as
// an untimed node whose content is never shown, and a foreign one is left
// out. Texts count in p and span only. xml:space is inherited.
#include "model/content.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "model/document.h"
#include "model/names.h"

namespace subparse {
namespace {

ContentKind kindOf(const TiXmlElement &element) {
    const std::string name = localName(element.Value());
    if (name == "body") return ContentKind::body;
    if (name == "div") return ContentKind::div;
    if (name == "p") return ContentKind::p;
    if (name == "span") return ContentKind::span;
    if (name == "br") return ContentKind::br;
    if (name == "set") return ContentKind::set;
    return ContentKind::other;
}

// Only p and span hold text; in body and div (element content) no
// character is significant, so the blanks between blocks are no text.
bool hasMixedContent(ContentKind kind) { return kind == ContentKind::p || kind == ContentKind::span; }

bool preservesSpace(const TiXmlElement &element, bool inherited) {
    const char *space = findAttribute(element, Vocabulary::xml, "space");
    if (space == nullptr) return inherited;
    if (std::strcmp(space, "preserve") == 0) return true;
    if (std::strcmp(space, "default") == 0) return false;
    return inherited;
}

// xml:space from the body's ancestors (tt may carry it).
bool preservedAbove(const TiXmlElement &body) {
    std::vector<const TiXmlElement *> ancestors;
    for (const TiXmlNode *node = body.Parent(); node != nullptr; node = node->Parent()) {
        if (const TiXmlElement *element = node->ToElement()) ancestors.push_back(element);
    }
    bool preserve = false;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) preserve = preservesSpace(**it, preserve);
    return preserve;
}

// The children of an element that count as content: TTML elements, and
// texts where the element holds text. Kind other holds none (its content
// is never shown).
template <typename OnElement, typename OnText>
void forEachContentChild(const TiXmlElement &element, ContentKind kind, OnElement onElement, OnText onText) {
    if (kind == ContentKind::other) return;
    for (const TiXmlNode *child = element.FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (const TiXmlElement *childElement = child->ToElement()) {
            if (inTtmlNamespace(*childElement)) onElement(*childElement);
        } else if (const TiXmlText *text = child->ToText()) {
            if (hasMixedContent(kind)) onText(*text);
        }
    }
}

// At least as many nodes as the tree gets, so that its nodes are placed
// once (growing it by doubling would hold two copies of a long
// programme's nodes at once).
std::size_t nodesAtAndUnder(const TiXmlElement &element) {
    std::size_t count = 1;
    forEachContentChild(
        element, kindOf(element), [&](const TiXmlElement &child) { count += nodesAtAndUnder(child); },
        [&](const TiXmlText &) { ++count; });
    return count;
}

class TreeBuilder {
public:
    TreeBuilder(const ElementNumbers &numbers, ContentTree *tree) : numbers_(numbers), tree_(tree) {}

    int addElement(const TiXmlElement &element, int parent) {
        const bool inherited = parent >= 0 ? tree_->nodes[parent].preserveSpace : preservedAbove(element);
        ContentNode node;
        node.kind = kindOf(element);
        node.element = &element;
        node.parent = parent;
        node.preserveSpace = preservesSpace(element, inherited);
        node.number = numberOf(numbers_, &element);
        const int index = add(std::move(node));
        const ContentKind kind = tree_->nodes[index].kind;
        forEachContentChild(
            element, kind, [&](const TiXmlElement &child) { addElement(child, index); },
            [&](const TiXmlText &text) { addText(withoutBlankMarks(text.Value()), index); });
        return index;
    }

    // Marks the blanks at the edges of each line of the p or span that
    // begins at `index` (one not inside another p or span).
    void markIgnorableBlanks(int index) {
        std::vector<int> leaves;  // texts, and -1 for a line break
        addLeaves(index, &leaves);
        leaves.push_back(-1);
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            if (leaves[i] != -1) continue;
            markLineEdges(leaves, lineStart, i);
            lineStart = i + 1;
        }
    }

private:
    void addLeaves(int index, std::vector<int> *leaves) const {
        for (int child : tree_->childrenOf(index)) {
            const ContentNode &node = tree_->nodes[child];
            if (node.kind == ContentKind::text) leaves->push_back(child);
            if (node.kind == ContentKind::br) leaves->push_back(-1);
            if (node.kind == ContentKind::span) addLeaves(child, leaves);
        }
    }

    bool collapsibleBlank(int text) const {
        const ContentNode &node = tree_->nodes[text];
        return !node.preserveSpace && node.text.find_first_not_of(" \t\r\n") == std::string::npos;
    }

    // leaves[begin, end) is one line: its blanks before the first and after
    // the last text that shows are ignorable.
    void markLineEdges(const std::vector<int> &leaves, std::size_t begin, std::size_t end) {
        std::size_t first = begin;
        while (first < end && collapsibleBlank(leaves[first])) tree_->nodes[leaves[first++]].ignorable = true;
        for (std::size_t last = end; last > first && collapsibleBlank(leaves[last - 1]); --last) {
            tree_->nodes[leaves[last - 1]].ignorable = true;
        }
    }

    void addText(std::string characters, int parent) {
        if (characters.empty()) return;
        ContentNode node;
        node.kind = ContentKind::text;
        node.text = std::move(characters);
        node.parent = parent;
        node.preserveSpace = tree_->nodes[parent].preserveSpace;
        add(std::move(node));
    }

    int add(ContentNode node) {
        const int index = static_cast<int>(tree_->nodes.size());
        const int parent = node.parent;
        tree_->nodes.push_back(std::move(node));
        lastChild_.push_back(-1);
        if (parent >= 0) {
            int &last = lastChild_[parent];
            (last >= 0 ? tree_->nodes[last].nextSibling : tree_->nodes[parent].firstChild) = index;
            last = index;
        }
        return index;
    }

    const ElementNumbers &numbers_;
    ContentTree *tree_;
    std::vector<int> lastChild_;  // per node, its last child so far
};

}  // namespace

ContentTree buildContentTree(const TiXmlElement &body, const ElementNumbers &numbers) {
    ContentTree tree;
    tree.nodes.reserve(nodesAtAndUnder(body));
    TreeBuilder builder(numbers, &tree);
    builder.addElement(body, -1);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const ContentNode &node = tree.nodes[i];
        if (hasMixedContent(node.kind) && (node.parent < 0 || !hasMixedContent(tree.nodes[node.parent].kind))) {
            builder.markIgnorableBlanks(static_cast<int>(i));
        }
    }
    return tree;
}

ElementNumbers::ElementNumbers(const std::vector<const TiXmlElement *> &elements, const std::vector<int32_t> &numbers) {
    byElement_.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size() && i < numbers.size(); ++i)
        byElement_.emplace_back(elements[i], numbers[i]);
    sortByElement();
}

ElementNumbers::ElementNumbers(const std::vector<const TiXmlElement *> &byNumber) {
    byElement_.reserve(byNumber.size());
    for (std::size_t n = 0; n < byNumber.size(); ++n) {
        if (byNumber[n] != nullptr) byElement_.emplace_back(byNumber[n], static_cast<int32_t>(n));
    }
    sortByElement();
}

void ElementNumbers::sortByElement() {
    std::sort(byElement_.begin(), byElement_.end(),
              [](const auto &a, const auto &b) { return std::less<const TiXmlElement *>()(a.first, b.first); });
}

int32_t ElementNumbers::of(const TiXmlElement *element) const {
    const auto found = std::lower_bound(byElement_.begin(), byElement_.end(), element,
                                        [](const auto &entry, const TiXmlElement *wanted) {
                                            return std::less<const TiXmlElement *>()(entry.first, wanted);
                                        });
    return found != byElement_.end() && found->first == element ? found->second : 0;
}

int32_t numberOf(const ElementNumbers &numbers, const TiXmlElement *element) { return numbers.of(element); }

bool isTimed(ContentKind kind) { return kind != ContentKind::other; }

}  // namespace subparse
