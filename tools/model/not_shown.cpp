// Causes are looked for from the paragraph up to the body, so the one
// named is the nearest; a cause that only hides part of the text (a span,
// a set for an interval) is not one: such paragraphs have cues.
#include "model/not_shown.h"

#include <tinyxml.h>

#include <cmath>
#include <optional>
#include <set>

#include "model/document.h"
#include "model/names.h"
#include "model/time_expression.h"

namespace subparse {
namespace {

const char *attributeOf(const ContentNode &node, const char *name) {
    return node.element != nullptr ? findAttribute(*node.element, Vocabulary::none, name) : nullptr;
}

// The attribute that ends an element's interval, end before dur, and its
// value; the attribute `otherwise` names when it has neither (if any).
std::pair<std::string, std::string> endingAttribute(const TiXmlElement *element, const char *otherwise) {
    for (const char *name : {"end", "dur", otherwise}) {
        const char *value = element != nullptr ? findAttribute(*element, Vocabulary::none, name) : nullptr;
        if (value != nullptr) return {name, value};
    }
    return {"", ""};
}

class Explainer {
public:
    Explainer(const ContentTree &tree, const StyledPresentation &presentation, const RegionLayout &layout,
              const ElementNumbers &numbers)
        : tree_(tree), presentation_(presentation), layout_(layout), numbers_(numbers) {}

    NotShown explain(int p) const {
        if (auto cause = regionCause(p)) return *cause;
        if (auto cause = timingCause(p)) return *cause;
        if (auto cause = regionTimeCause(p)) return *cause;
        if (auto cause = styleCause(p)) return *cause;
        return cause(p, tree_.nodes[p].number, "", "", NotShownReason::TextHidden);
    }

    bool hasText(int node) const {
        for (int child : tree_.childrenOf(node)) {
            const ContentNode &c = tree_.nodes[child];
            if (c.kind == ContentKind::text && c.text.find_first_not_of(" \t\r\n") != std::string::npos) return true;
            if (c.kind == ContentKind::span && hasText(child)) return true;
        }
        return false;
    }

private:
    NamedElement named(int node) const {
        const ContentNode &n = tree_.nodes[node];
        return {localName(n.element->Value()), n.number};
    }

    NotShown cause(int p, int32_t element, const std::string &attribute, const std::string &value,
                   NotShownReason reason) const {
        NotShown found;
        found.element = tree_.nodes[p].number;
        found.cause = element;
        found.attribute = attribute;
        found.value = value;
        found.reason = reason;
        return found;
    }

    std::optional<NotShown> regionCause(int p) const {
        if (presentation_.regionOf(p) != nullptr) return std::nullopt;
        std::vector<std::pair<int, std::string>> naming;  // innermost first
        for (int node = p; node >= 0; node = tree_.nodes[node].parent) {
            if (layout_.defaultImplied() && tree_.nodes[node].kind == ContentKind::body) continue;
            if (const char *id = attributeOf(tree_.nodes[node], "region")) naming.emplace_back(node, id);
        }
        for (const auto &[node, id] : naming) {
            if (layout_.defaultImplied() || layout_.find(id) == kNoRegion) {
                NotShown found = cause(
                    p, tree_.nodes[node].number, "region", id,
                    layout_.defaultImplied() ? NotShownReason::RegionsUndeclared : NotShownReason::RegionUndeclared);
                found.region = id;
                return found;
            }
        }
        if (naming.empty()) return cause(p, tree_.nodes[p].number, "", "", NotShownReason::NoRegionNamed);
        for (const auto &[node, id] : naming) {
            if (id == naming.front().second) continue;
            NotShown found = cause(p, tree_.nodes[naming.front().first].number, "region", naming.front().second,
                                   NotShownReason::RegionsDisagree);
            found.region = naming.front().second;
            found.other = named(node);
            found.otherRegion = id;
            return found;
        }
        return std::nullopt;
    }

    std::optional<NotShown> timingCause(int p) const {
        const ContentNode &paragraph = tree_.nodes[p];
        if (paragraph.begin < paragraph.end) {
            if (toMilliseconds(paragraph.begin) != toMilliseconds(paragraph.end)) return std::nullopt;
            const auto [attribute, value] = endingAttribute(paragraph.element, "");
            NotShown found = cause(p, paragraph.number, attribute, value, NotShownReason::ShorterThanAMillisecond);
            found.lengthMs = (paragraph.end - paragraph.begin) * 1000;
            return found;
        }
        if (std::isinf(paragraph.begin)) return neverBegins(p);
        if (!(paragraph.ownBegin < paragraph.ownEnd)) {
            const auto [attribute, value] = endingAttribute(paragraph.element, "");
            NotShown found = cause(p, paragraph.number, attribute, value, NotShownReason::EndNotAfterBegin);
            found.beginS = paragraph.ownBegin;
            found.endS = paragraph.ownEnd;
            return found;
        }
        for (int node = paragraph.parent; node >= 0; node = tree_.nodes[node].parent) {
            const ContentNode &ancestor = tree_.nodes[node];
            if (ancestor.end > paragraph.ownBegin && ancestor.begin < paragraph.ownEnd) continue;
            const auto [attribute, value] = endingAttribute(ancestor.element, "");
            NotShown found = cause(p, ancestor.number, attribute, value, NotShownReason::OutsideAncestor);
            found.beginS = paragraph.ownBegin;
            found.endS = paragraph.ownEnd;
            found.other = named(node);
            found.otherBeginS = ancestor.begin;
            found.otherEndS = ancestor.end;
            return found;
        }
        return std::nullopt;
    }

    // The outermost element that never begins sits in a seq after a
    // sibling that never ends.
    NotShown neverBegins(int p) const {
        int node = p;
        while (tree_.nodes[node].parent >= 0 && std::isinf(tree_.nodes[tree_.nodes[node].parent].ownBegin)) {
            node = tree_.nodes[node].parent;
        }
        const int container = tree_.nodes[node].parent;
        const int32_t where = container >= 0 ? tree_.nodes[container].number : tree_.nodes[p].number;
        NotShown found = cause(p, where, "timeContainer", "seq", NotShownReason::NeverBegins);
        if (container < 0) return found;
        found.other = named(container);
        for (int sibling : tree_.childrenOf(container)) {
            if (sibling == node) break;
            if (isTimed(tree_.nodes[sibling].kind) && std::isinf(tree_.nodes[sibling].ownEnd)) {
                if (tree_.nodes[sibling].number > 0) {
                    found.blocker = NotShown::Blocker::Element;
                    found.blockerElement = named(sibling);
                } else {
                    found.blocker = NotShown::Blocker::Text;
                }
                break;
            }
        }
        return found;
    }

    std::optional<NotShown> regionTimeCause(int p) const {
        const Region *region = presentation_.regionOf(p);
        const ContentNode &paragraph = tree_.nodes[p];
        if (region == nullptr || region->element == nullptr) return std::nullopt;
        const int32_t number = numberOf(numbers_, region->element);
        if (region->end <= paragraph.begin || region->begin >= paragraph.end) {
            const auto [attribute, value] = endingAttribute(region->element, "begin");
            NotShown found = cause(p, number, attribute, value, NotShownReason::RegionInactive);
            found.beginS = paragraph.begin;
            found.endS = paragraph.end;
            found.region = region->id;
            found.otherBeginS = region->begin;
            found.otherEndS = region->end;
            return found;
        }
        const std::vector<StyleChange> none;
        for (StyleProperty property : {StyleProperty::display, StyleProperty::opacity, StyleProperty::visibility}) {
            const std::optional<std::string> value = valueAt(region->styles, none, property, paragraph.begin);
            if (value && hides(property, *value)) {
                NotShown found = styleNamed(p, number, *region->element, property, *value, NotShown::Styled::Region);
                found.region = region->id;
                return found;
            }
        }
        return std::nullopt;
    }

    std::optional<NotShown> styleCause(int p) const {
        const double at = tree_.nodes[p].begin;
        for (int node = p; node >= 0; node = tree_.nodes[node].parent) {
            for (StyleProperty property : {StyleProperty::display, StyleProperty::opacity}) {
                const std::optional<std::string> value = presentation_.valueOf(node, property, at);
                if (value && hides(property, *value)) {
                    return styledBy(p, node, property, *value);
                }
            }
        }
        for (int node = p; node >= 0; node = tree_.nodes[node].parent) {
            const std::optional<std::string> value = presentation_.valueOf(node, StyleProperty::visibility, at);
            if (!value) continue;
            if (!hides(StyleProperty::visibility, *value)) break;
            return styledBy(p, node, StyleProperty::visibility, *value);
        }
        return std::nullopt;
    }

    static bool hides(StyleProperty property, const std::string &value) {
        if (property == StyleProperty::visibility) return value == "hidden";
        if (property == StyleProperty::display) return removesContent(value, std::nullopt);
        return removesContent(std::nullopt, value);
    }

    // The p itself or its ancestor `node` is styled so.
    NotShown styledBy(int p, int node, StyleProperty property, const std::string &value) const {
        NotShown found = styleNamed(p, tree_.nodes[node].number, *tree_.nodes[node].element, property, value,
                                    node == p ? NotShown::Styled::Itself : NotShown::Styled::Ancestor);
        if (node != p) found.other = named(node);
        return found;
    }

    // The attribute that gives the value: inline, or the style reference.
    NotShown styleNamed(int p, int32_t number, const TiXmlElement &element, StyleProperty property,
                        const std::string &value, NotShown::Styled styled) const {
        const char *const names[] = {"display", "visibility", "opacity"};
        const char *name = names[static_cast<int>(property)];
        NotShown found;
        if (findAttribute(element, Vocabulary::styling, name) != nullptr) {
            found = cause(p, number, std::string("tts:") + name, value, NotShownReason::Hidden);
        } else if (const char *references = findAttribute(element, Vocabulary::none, "style")) {
            found = cause(p, number, "style", references, NotShownReason::Hidden);
            found.styleSource = NotShown::StyleSource::StyleReference;
        } else {
            found = cause(p, number, "", "", NotShownReason::Hidden);
            found.styleSource = NotShown::StyleSource::SetElement;
        }
        found.styled = styled;
        found.styleAttribute = std::string("tts:") + name;
        found.styleValue = value;
        return found;
    }

    const ContentTree &tree_;
    const StyledPresentation &presentation_;
    const RegionLayout &layout_;
    const ElementNumbers &numbers_;
};

}  // namespace

void explainNotShown(const ContentTree &tree, const StyledPresentation &presentation, const RegionLayout &layout,
                     const ElementNumbers &numbers, const std::vector<IntendedCue> &cues,
                     std::vector<NotShown> *notShown) {
    std::set<int32_t> cued;
    for (const IntendedCue &cue : cues) cued.insert(cue.element);
    const Explainer explainer(tree, presentation, layout, numbers);
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const ContentNode &node = tree.nodes[i];
        if (node.kind != ContentKind::p || node.number == 0 || cued.count(node.number) != 0) continue;
        if (!explainer.hasText(static_cast<int>(i))) continue;
        notShown->push_back(explainer.explain(static_cast<int>(i)));
    }
}

}  // namespace subparse
