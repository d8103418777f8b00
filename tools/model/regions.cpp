// Region elements are those of the head's layout. A region attribute that
// names no declared region (or any, when the default region is implied)
// associates its element with a region that does not exist: it shows
// nowhere.
#include "model/regions.h"

#include <tinyxml.h>

#include <algorithm>

#include "model/names.h"
#include "model/timing.h"

namespace subparse {
namespace {

constexpr int kUnknownRegion = -2;

// An inline region (TTML 2) takes its parent's interval instead of its own.
void addRegion(const TiXmlElement &element, const TimingParameters &parameters, const StyleSheet &styles,
               const ContentNode *inlineParent, std::vector<Region> *regions) {
    Region region;
    region.element = &element;
    if (const char *id = findAttribute(element, Vocabulary::xml, "id")) region.id = id;
    if (inlineParent != nullptr) {
        region.begin = inlineParent->begin;
        region.end = inlineParent->end;
    } else {
        elementInterval(element, parameters, &region.begin, &region.end);
    }
    region.styles = styles.specified(element);
    for (const TiXmlElement *child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (!isNamed(*child, "set")) continue;
        double begin = 0;
        double end = 0;
        elementInterval(*child, parameters, &begin, &end);
        begin = std::min(region.begin + begin, region.end);
        end = std::max(begin, std::min(region.begin + end, region.end));
        for (StyleChange &change : changesOf(*child, begin, end)) region.changes.push_back(std::move(change));
    }
    regions->push_back(std::move(region));
}

class Association {
public:
    Association(const ContentTree &tree, const RegionLayout &layout)
        : tree_(tree), layout_(layout), named_(tree.nodes.size()), below_(tree.nodes.size()) {
        for (std::size_t i = 0; i < tree.nodes.size(); ++i) named_[i] = regionNamed(static_cast<int>(i));
        // Children come after their parents in the tree, so a backward pass
        // sees every child before its parent.
        for (std::size_t i = tree.nodes.size(); i-- > 0;) {
            const int parent = tree.nodes[i].parent;
            if (parent < 0) continue;
            RegionSet &parentBelow = below_[parent];
            if (named_[i] != kNoRegion) parentBelow.push_back(named_[i]);
            parentBelow.insert(parentBelow.end(), below_[i].begin(), below_[i].end());
            std::sort(parentBelow.begin(), parentBelow.end());
            parentBelow.erase(std::unique(parentBelow.begin(), parentBelow.end()), parentBelow.end());
        }
    }

    ShownRegions shown() const {
        // Sets of candidates, unknown regions included, as the children
        // narrow their parent's.
        Interned<RegionSet> candidates;
        std::vector<uint32_t> candidateOf(tree_.nodes.size());
        std::vector<int> nearestNamed(tree_.nodes.size(), kNoRegion);
        for (std::size_t i = 0; i < tree_.nodes.size(); ++i) {
            const int parent = tree_.nodes[i].parent;
            nearestNamed[i] = named_[i] != kNoRegion ? named_[i] : parent >= 0 ? nearestNamed[parent] : kNoRegion;
            const RegionSet own = associated(static_cast<int>(i), parent >= 0 ? nearestNamed[parent] : kNoRegion);
            if (parent < 0) {
                candidateOf[i] = candidates.add(own);
                continue;
            }
            const RegionSet &above = candidates[candidateOf[parent]];
            RegionSet both;
            std::set_intersection(above.begin(), above.end(), own.begin(), own.end(), std::back_inserter(both));
            candidateOf[i] = candidates.add(both);
        }
        // A region that does not exist shows nothing.
        ShownRegions shown;
        std::vector<uint32_t> shownOf(candidates.size());
        for (uint32_t c = 0; c < candidates.size(); ++c) {
            RegionSet regions = candidates[c];
            regions.erase(std::remove_if(regions.begin(), regions.end(), [](int region) { return region < 0; }),
                          regions.end());
            shownOf[c] = shown.sets.add(regions);
        }
        shown.ofNode.reserve(tree_.nodes.size());
        for (uint32_t candidate : candidateOf) shown.ofNode.push_back(shownOf[candidate]);
        return shown;
    }

private:
    int regionNamed(int index) const {
        const ContentNode &node = tree_.nodes[index];
        // An implied default region comes with a region attribute on the body naming it.
        if (layout_.defaultImplied() && node.kind == ContentKind::body) return 0;
        if (node.element == nullptr) return kNoRegion;
        const char *id = findAttribute(*node.element, Vocabulary::none, "region");
        if (id == nullptr) return layout_.inlineRegionOf(index);
        const int found = layout_.defaultImplied() ? kNoRegion : layout_.find(id);
        return found != kNoRegion ? found : kUnknownRegion;
    }

    RegionSet associated(int node, int ancestorNamed) const {
        if (named_[node] != kNoRegion) return {named_[node]};
        if (ancestorNamed != kNoRegion) return {ancestorNamed};
        if (!below_[node].empty()) return below_[node];
        if (layout_.defaultImplied()) return {0};
        return {};
    }

    const ContentTree &tree_;
    const RegionLayout &layout_;
    std::vector<int> named_;
    std::vector<RegionSet> below_;
};

}  // namespace

RegionLayout::RegionLayout(const TiXmlElement *head, const TimingParameters &parameters, const StyleSheet &styles,
                           const ContentTree &tree)
    : inlineRegions_(tree.nodes.size(), kNoRegion) {
    for (const TiXmlElement *layout = head != nullptr ? head->FirstChildElement() : nullptr; layout != nullptr;
         layout = layout->NextSiblingElement()) {
        if (!isNamed(*layout, "layout")) continue;
        for (const TiXmlElement *region = layout->FirstChildElement(); region != nullptr;
             region = region->NextSiblingElement()) {
            if (isNamed(*region, "region")) addRegion(*region, parameters, styles, nullptr, &regions_);
        }
    }
    addInlineRegions(parameters, styles, tree);
    defaultImplied_ = regions_.empty();
    if (defaultImplied_) regions_.push_back(Region());
}

// A region child of a body, div or p without a region attribute is that
// element's own region; the first one counts.
void RegionLayout::addInlineRegions(const TimingParameters &parameters, const StyleSheet &styles,
                                    const ContentTree &tree) {
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const ContentNode &node = tree.nodes[i];
        const bool block = node.kind == ContentKind::body || node.kind == ContentKind::div ||
                           node.kind == ContentKind::p;
        if (!block || findAttribute(*node.element, Vocabulary::none, "region") != nullptr) continue;
        for (int child : tree.childrenOf(node)) {
            const ContentNode &region = tree.nodes[child];
            if (region.element == nullptr || !isNamed(*region.element, "region")) continue;
            inlineRegions_[i] = static_cast<int>(regions_.size());
            addRegion(*region.element, parameters, styles, &node, &regions_);
            break;
        }
    }
}

int RegionLayout::inlineRegionOf(int node) const {
    return node >= 0 && static_cast<std::size_t>(node) < inlineRegions_.size() ? inlineRegions_[node] : kNoRegion;
}

int RegionLayout::find(const std::string &id) const {
    for (std::size_t i = 0; i < regions_.size(); ++i) {
        if (regions_[i].id == id) return static_cast<int>(i);
    }
    return kNoRegion;
}

ShownRegions shownRegions(const ContentTree &tree, const RegionLayout &layout) {
    return Association(tree, layout).shown();
}

}  // namespace subparse
