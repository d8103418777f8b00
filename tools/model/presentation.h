// What beside timing decides whether content shows: the styles of the
// element and its ancestors, and the region it is flowed into (associated,
// active, itself shown).
#ifndef QEB_TOOLS_MODEL_PRESENTATION_H
#define QEB_TOOLS_MODEL_PRESENTATION_H

#include <unordered_map>
#include <vector>

#include "model/content.h"
#include "model/interned.h"
#include "model/regions.h"
#include "model/styles.h"
#include "model/text.h"

namespace subparse {

class StyledPresentation : public Presentation {
public:
    // All three must outlive this object.
    StyledPresentation(const ContentTree &tree, const StyleSheet &styles, const RegionLayout &layout);

    std::vector<int> regionsOf(int node) const override;
    std::string regionName(int region) const override;
    bool rendersSubtree(int node, int region, double time) const override;
    bool visible(int node, int region, double time) const override;
    void changeTimes(int node, int region, std::vector<double> *times) const override;
    bool steady(int node, int region, double from, double to) const override;

    // The node's own value in force at `time` (not inherited).
    std::optional<std::string> valueOf(int node, StyleProperty property, double time) const;
    // The first region the node is shown in, null for none.
    const Region *regionOf(int node) const;

private:
    const std::vector<StyleChange> &changesAt(int node) const;

    const ContentTree &tree_;
    const RegionLayout &layout_;
    Interned<StyleValues> styleValues_;
    std::vector<uint32_t> specified_;  // per node, its index in styleValues_; texts have none
    // From the node's set children, for the nodes that have any.
    std::unordered_map<int, std::vector<StyleChange>> changes_;
    ShownRegions regions_;
    std::vector<bool> unchangedUp_;  // no set on the node nor above it
};

}  // namespace subparse

#endif
