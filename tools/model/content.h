// The content a presentation shows (body and below) as a tree of timed
// nodes: elements of the content vocabulary and their texts, each text an
// anonymous span. Built from the white-space-keeping parse; elements of
// foreign vocabularies are pruned with all they hold, as a presentation
// reads the document without them.
#ifndef QEB_TOOLS_MODEL_CONTENT_H
#define QEB_TOOLS_MODEL_CONTENT_H

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace subparse {

constexpr double kIndefinite = std::numeric_limits<double>::infinity();

enum class ContentKind : uint8_t { body, div, p, span, br, set, text, other };

// A long programme has a node per element and per text: the fields are
// laid out so that each takes as little room as it can.
struct ContentNode {
    const TiXmlElement *element = nullptr;  // null for a text
    std::string text;                       // a text's characters, white space as written
    // Active interval on the document's time line in seconds, already cut
    // to the ancestors' intervals: [begin, end), empty when end <= begin;
    // begin kIndefinite: never begins (after an indefinite sibling in a seq).
    double begin = 0;
    double end = kIndefinite;
    // The same before the cut, as the element's own times give it.
    double ownBegin = 0;
    double ownEnd = kIndefinite;
    int32_t number = 0;  // the library's number; 0 for texts and rewritten br
    int parent = -1;
    int firstChild = -1;   // -1: none
    int nextSibling = -1;  // -1: the last of its parent's children
    ContentKind kind = ContentKind::other;
    bool preserveSpace = false;  // xml:space="preserve" in force
    // A text of collapsible blanks at the start or end of a line of its p
    // (beside the p's edges or a br): white space no presentation shows,
    // so not significant, and no anonymous span.
    bool ignorable = false;
};

// A node's children in document order, for range loops.
class ContentChildren {
public:
    class Iterator {
    public:
        Iterator(const std::vector<ContentNode> &nodes, int at) : nodes_(&nodes), at_(at) {}
        int operator*() const { return at_; }
        Iterator &operator++() {
            at_ = (*nodes_)[at_].nextSibling;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return at_ != other.at_; }

    private:
        const std::vector<ContentNode> *nodes_;
        int at_;
    };
    ContentChildren(const std::vector<ContentNode> &nodes, int first) : nodes_(nodes), first_(first) {}
    Iterator begin() const { return Iterator(nodes_, first_); }
    Iterator end() const { return Iterator(nodes_, -1); }

private:
    const std::vector<ContentNode> &nodes_;
    int first_;
};

struct ContentTree {
    std::vector<ContentNode> nodes;  // nodes[0] is the body when there is one
    bool empty() const { return nodes.empty(); }
    ContentChildren childrenOf(int index) const { return ContentChildren(nodes, nodes[index].firstChild); }
    ContentChildren childrenOf(const ContentNode &node) const { return ContentChildren(nodes, node.firstChild); }
};

// The library's number of each element of a parse, found by the element.
class ElementNumbers {
public:
    // numbers[i] is the number of elements[i].
    ElementNumbers(const std::vector<const TiXmlElement *> &elements, const std::vector<int32_t> &numbers);
    // byNumber[n] is the element numbered n (null entries are skipped).
    explicit ElementNumbers(const std::vector<const TiXmlElement *> &byNumber);
    int32_t of(const TiXmlElement *element) const;

private:
    void sortByElement();

    std::vector<std::pair<const TiXmlElement *, int32_t>> byElement_;  // sorted by element
};

// The library's number of an element of the parse, 0 when it has none.
int32_t numberOf(const ElementNumbers &numbers, const TiXmlElement *element);

// numbers maps each element of the parse to the library's number.
ContentTree buildContentTree(const TiXmlElement &body, const ElementNumbers &numbers);

bool isTimed(ContentKind kind);

}  // namespace subparse

#endif
