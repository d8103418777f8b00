// An element with both end and dur lasts the lesser of the two; with
// neither, its implicit duration: a par container lasts until all its
// children have ended, a seq until its last child has; a text, a br, a set
// and a span of only text last indefinitely in a par parent and not at all
// in a seq. The texts of a span of only text are no anonymous spans (TTML
// unwraps a span's single one): they show for the span's interval. Blanks
// at a line's edge are no timed child at all; any other text, blank ones
// between two spans included, is. An end before its begin gives an empty
// interval at the begin, from which a seq goes on. Intervals are computed
// unclipped first (a container's end depends on its children's), then cut
// from the body down.
#include "model/timing.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "model/names.h"

namespace subparse {
namespace {

struct TimingAttributes {
    std::optional<double> begin;
    std::optional<double> end;
    std::optional<double> dur;
};

std::optional<double> timeOf(const TiXmlElement &element, const char *name, const TimingParameters &parameters,
                             const std::function<void(const char *, const TimeValue &)> &seen) {
    const char *text = findAttribute(element, Vocabulary::none, name);
    if (text == nullptr) return std::nullopt;
    const std::optional<TimeValue> value = parseTimeExpression(text, parameters);
    if (!value) return std::nullopt;
    if (seen) seen(name, *value);
    return value->seconds;
}

TimingAttributes timingAttributes(const TiXmlElement &element, const TimingParameters &parameters,
                                  const std::function<void(const char *, const TimeValue &)> &seen) {
    TimingAttributes times;
    times.begin = timeOf(element, "begin", parameters, seen);
    times.end = timeOf(element, "end", parameters, seen);
    times.dur = timeOf(element, "dur", parameters, seen);
    return times;
}

// end is relative to the same reference as begin; dur to the begin.
double activeEnd(const TimingAttributes &times, double reference, double begin, double implicitEnd) {
    double end = implicitEnd;
    if (times.end && times.dur) {
        end = std::min(reference + *times.end, begin + *times.dur);
    } else if (times.end) {
        end = reference + *times.end;
    } else if (times.dur) {
        end = begin + *times.dur;
    }
    return std::max(end, begin);
}

bool isSequence(const ContentNode &node) {
    if (node.element == nullptr) return false;
    const char *container = findAttribute(*node.element, Vocabulary::none, "timeContainer");
    return container != nullptr && std::strcmp(container, "seq") == 0;
}

class IntervalResolver {
public:
    IntervalResolver(ContentTree *tree, const TimingParameters &parameters, const TimeSeen &seen)
        : tree_(*tree), parameters_(parameters), seen_(seen) {}

    // Sets the node's unclipped interval and returns its end.
    double resolve(int index, double reference, bool inSequence) {
        ContentNode &node = tree_.nodes[index];
        TimingAttributes times;
        if (node.element != nullptr) {
            times = timingAttributes(*node.element, parameters_, [&](const char *name, const TimeValue &value) {
                if (seen_) seen_(tree_.nodes[index], name, value);
            });
        }
        const double begin = reference + times.begin.value_or(0);
        const double childrenEnd = resolveChildren(index, begin);
        ContentNode &resolved = tree_.nodes[index];
        resolved.begin = begin;
        resolved.end = activeEnd(times, reference, begin, implicitEnd(index, begin, childrenEnd, inSequence));
        return resolved.end;
    }

    void clip(int index, double parentBegin, double parentEnd) {
        ContentNode &node = tree_.nodes[index];
        node.ownBegin = node.begin;
        node.ownEnd = node.end;
        node.begin = std::max(node.begin, parentBegin);
        node.end = std::max(node.begin, std::min(node.end, parentEnd));
        const double begin = node.begin;
        const double end = node.end;
        for (int child : tree_.childrenOf(index)) clip(child, begin, end);
    }

private:
    // par: the latest end of the children; seq: the end of the last one.
    double resolveChildren(int index, double begin) {
        if (tree_.nodes[index].kind == ContentKind::span && onlyText(tree_.nodes[index])) {
            for (int child : tree_.childrenOf(index)) {
                tree_.nodes[child].begin = begin;
                tree_.nodes[child].end = kIndefinite;
            }
            return begin;
        }
        const bool sequence = isSequence(tree_.nodes[index]);
        double latest = begin;
        double reference = begin;
        for (int child : tree_.childrenOf(index)) {
            if (!isTimed(tree_.nodes[child].kind)) continue;
            if (tree_.nodes[child].ignorable) {
                // A blank at a line's edge shows nothing: it lasts as its
                // parent, and takes no time of a seq.
                tree_.nodes[child].begin = sequence ? reference : begin;
                tree_.nodes[child].end = sequence ? reference : kIndefinite;
                continue;
            }
            if (sequence) {
                reference = resolve(child, reference, true);
                latest = reference;
            } else {
                latest = std::max(latest, resolve(child, begin, false));
            }
        }
        return latest;
    }

    double implicitEnd(int index, double begin, double childrenEnd, bool inSequence) const {
        const ContentNode &node = tree_.nodes[index];
        switch (node.kind) {
        case ContentKind::text:
        case ContentKind::br:
        case ContentKind::set:
            return inSequence ? begin : kIndefinite;
        case ContentKind::span:
            if (onlyText(node)) return inSequence ? begin : kIndefinite;
            return childrenEnd;
        default:
            return childrenEnd;
        }
    }

    bool onlyText(const ContentNode &node) const {
        for (int child : tree_.childrenOf(node)) {
            if (tree_.nodes[child].kind != ContentKind::text) return false;
        }
        return true;
    }

    ContentTree &tree_;
    const TimingParameters &parameters_;
    const TimeSeen &seen_;
};

}  // namespace

void resolveIntervals(ContentTree *tree, const TimingParameters &parameters, const TimeSeen &seen) {
    if (tree->empty()) return;
    IntervalResolver resolver(tree, parameters, seen);
    resolver.resolve(0, 0, false);
    resolver.clip(0, 0, kIndefinite);
}

void elementInterval(const TiXmlElement &element, const TimingParameters &parameters, double *begin, double *end) {
    const TimingAttributes times = timingAttributes(element, parameters, nullptr);
    *begin = times.begin.value_or(0);
    *end = activeEnd(times, 0, *begin, kIndefinite);
}

}  // namespace subparse
