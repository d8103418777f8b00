// The displayed text of a paragraph at each moment, and the cues made of
// the intervals in which it stays the same.
#ifndef QEB_TOOLS_MODEL_TEXT_H
#define QEB_TOOLS_MODEL_TEXT_H

#include <string>
#include <vector>

#include "model/content.h"
#include "model/reading_records.h"

namespace subparse {

// What decides, beside the intervals, whether content shows: styles
// (display, visibility, opacity, also set for an interval) and regions. A
// p shown in several regions is read once per region, each time with the
// part of it that region shows.
class Presentation {
public:
    virtual ~Presentation() = default;
    // The regions the node is shown in, in the layout's order.
    virtual std::vector<int> regionsOf(int node) const = 0;
    // A region's xml:id, empty for the default region or none.
    virtual std::string regionName(int region) const = 0;
    // False when the node and everything in it is not shown in `region` at
    // `time` (display none, opacity 0, not in that region, the region
    // inactive or itself removing its content).
    virtual bool rendersSubtree(int node, int region, double time) const = 0;
    // False when the text or br node is hidden (inherited visibility, then
    // the region's).
    virtual bool visible(int node, int region, double time) const = 0;
    // Adds the times at which either answer may change for this node.
    virtual void changeTimes(int node, int region, std::vector<double> *times) const = 0;
    // True when both answers for the node in `region` are the same at every
    // time in [from, to); false when that is not known.
    virtual bool steady(int node, int region, double from, double to) const = 0;
};

// Appends, per region the p is shown in, one cue per interval of `p` in
// which the text it shows there stays the same and is not empty.
void appendParagraphCues(const ContentTree &tree, int p, const Presentation &presentation,
                         std::vector<IntendedCue> *cues);

}  // namespace subparse

#endif
