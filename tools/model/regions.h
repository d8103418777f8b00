// Regions: which region each piece of content is flowed into, and the
// regions' own intervals and styles. Without any region element the whole
// body goes to the default region, active all the time. TTML 2's inline
// regions (a region child of a body, div or p) are regions of their own,
// active while their parent is.
#ifndef QEB_TOOLS_MODEL_REGIONS_H
#define QEB_TOOLS_MODEL_REGIONS_H

#include <string>
#include <vector>

#include "model/content.h"
#include "model/interned.h"
#include "model/styles.h"
#include "model/time_expression.h"

class TiXmlElement;

namespace subparse {

constexpr int kNoRegion = -1;

// Indices into RegionLayout::regions(), ascending.
using RegionSet = std::vector<int>;

struct Region {
    const TiXmlElement *element = nullptr;  // null for the default region
    std::string id;
    double begin = 0;
    double end = kIndefinite;
    StyleValues styles;
    std::vector<StyleChange> changes;  // its set children, on the document's time line
};

class RegionLayout {
public:
    // The regions of the head's layout and the inline ones of the tree
    // (its intervals resolved). head may be null. The default region is
    // regions()[0] when implied: when there is no region element at all.
    RegionLayout(const TiXmlElement *head, const TimingParameters &parameters, const StyleSheet &styles,
                 const ContentTree &tree);

    bool defaultImplied() const { return defaultImplied_; }
    const std::vector<Region> &regions() const { return regions_; }
    int find(const std::string &id) const;
    // The inline region a node of the tree declares, kNoRegion for none.
    int inlineRegionOf(int node) const;

private:
    void addInlineRegions(const TimingParameters &parameters, const StyleSheet &styles, const ContentTree &tree);

    bool defaultImplied_ = true;
    std::vector<Region> regions_;
    std::vector<int> inlineRegions_;  // per node of the tree
};

// The regions each node of the tree is shown in, none for content shown
// nowhere. TTML's association rules give an element a region (its own
// region attribute, else the nearest ancestor's, else those its
// descendants name, else the default region); content shows in each region
// that it and all its ancestors up to the body are associated with. A text
// is an anonymous span, associated as a span without a region attribute.
struct ShownRegions {
    Interned<RegionSet> sets;
    std::vector<uint32_t> ofNode;  // per node, its index in sets
    const RegionSet &of(int node) const { return sets[ofNode[node]]; }
};
ShownRegions shownRegions(const ContentTree &tree, const RegionLayout &layout);

}  // namespace subparse

#endif
