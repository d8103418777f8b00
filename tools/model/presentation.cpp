// Display and opacity cut whole subtrees; visibility is inherited from the
// nearest element (then the region) that has a value, so a span may be
// visible inside a hidden paragraph. A region's interval and styles apply
// to the part of a paragraph it shows, not to the div and body above,
// which may hold paragraphs of several regions.
#include "model/presentation.h"

#include <tinyxml.h>

#include <algorithm>

namespace subparse {
namespace {

bool flowsIntoRegion(ContentKind kind) {
    return kind == ContentKind::p || kind == ContentKind::span || kind == ContentKind::text || kind == ContentKind::br;
}

}  // namespace

StyledPresentation::StyledPresentation(const ContentTree &tree, const StyleSheet &styles, const RegionLayout &layout)
    : tree_(tree), layout_(layout), regions_(shownRegions(tree, layout)) {
    const uint32_t none = styleValues_.add(StyleValues());
    specified_.assign(tree.nodes.size(), none);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const ContentNode &node = tree.nodes[i];
        if (node.element != nullptr) specified_[i] = styleValues_.add(styles.specified(*node.element));
        if (node.kind != ContentKind::set || node.parent < 0) continue;
        for (StyleChange &change : changesOf(*node.element, node.begin, node.end)) {
            changes_[node.parent].push_back(std::move(change));
        }
    }
    // A parent comes before its children in the tree.
    unchangedUp_.assign(tree.nodes.size(), false);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const int parent = tree.nodes[i].parent;
        unchangedUp_[i] = changesAt(static_cast<int>(i)).empty() && (parent < 0 || unchangedUp_[parent]);
    }
}

std::optional<std::string> StyledPresentation::valueOf(int node, StyleProperty property, double time) const {
    return valueAt(styleValues_[specified_[node]], changesAt(node), property, time);
}

const std::vector<StyleChange> &StyledPresentation::changesAt(int node) const {
    static const std::vector<StyleChange> none;
    const auto found = changes_.find(node);
    return found != changes_.end() ? found->second : none;
}

const Region *StyledPresentation::regionOf(int node) const {
    const RegionSet &shownIn = regions_.of(node);
    if (shownIn.empty()) return nullptr;
    return &layout_.regions()[shownIn.front()];
}

std::vector<int> StyledPresentation::regionsOf(int node) const { return regions_.of(node); }

std::string StyledPresentation::regionName(int region) const { return layout_.regions()[region].id; }

bool StyledPresentation::rendersSubtree(int node, int region, double time) const {
    if (removesContent(valueOf(node, StyleProperty::display, time), valueOf(node, StyleProperty::opacity, time))) {
        return false;
    }
    if (!flowsIntoRegion(tree_.nodes[node].kind)) return true;
    const RegionSet &shownIn = regions_.of(node);
    if (!std::binary_search(shownIn.begin(), shownIn.end(), region)) return false;
    const Region &shown = layout_.regions()[region];
    if (!(shown.begin <= time && time < shown.end)) return false;
    return !removesContent(valueAt(shown.styles, shown.changes, StyleProperty::display, time),
                           valueAt(shown.styles, shown.changes, StyleProperty::opacity, time));
}

bool StyledPresentation::visible(int node, int region, double time) const {
    for (int at = node; at >= 0; at = tree_.nodes[at].parent) {
        if (std::optional<std::string> value = valueOf(at, StyleProperty::visibility, time)) {
            return *value != "hidden";
        }
    }
    const Region &shown = layout_.regions()[region];
    const std::optional<std::string> value = valueAt(shown.styles, shown.changes, StyleProperty::visibility, time);
    return !value || *value != "hidden";
}

bool StyledPresentation::steady(int node, int region, double from, double to) const {
    if (!unchangedUp_[node]) return false;
    const Region &shown = layout_.regions()[region];
    const bool activeThroughout = shown.begin <= from && to <= shown.end;
    const bool inactiveThroughout = to <= shown.begin || shown.end <= from;
    return shown.changes.empty() && (activeThroughout || inactiveThroughout);
}

void StyledPresentation::changeTimes(int node, int region, std::vector<double> *times) const {
    for (const StyleChange &change : changesAt(node)) {
        times->push_back(change.begin);
        times->push_back(change.end);
    }
    if (tree_.nodes[node].kind != ContentKind::p) return;
    const Region &shown = layout_.regions()[region];
    times->push_back(shown.begin);
    times->push_back(shown.end);
    for (const StyleChange &change : shown.changes) {
        times->push_back(change.begin);
        times->push_back(change.end);
    }
}

}  // namespace subparse
