// White space as a presentation treats it with xml:space="default": every
// space, tab and line end is a collapsible blank, runs of them across
// element boundaries show as one space, and none shows at the start or end
// of a line. With "preserve" every character stays and a line end breaks
// the line. Line breaks before the first line and after the last are
// dropped: they show no text.
#include "model/text.h"

#include "model/time_expression.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace subparse {
namespace {

constexpr char kCollapsibleBlank = '\x01';

bool isActive(const ContentNode &node, double time) { return node.begin <= time && time < node.end; }

bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void appendCharacters(const ContentNode &text, std::string *raw) {
    const std::string &characters = text.text;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char c = characters[i];
        if (c == kCollapsibleBlank) continue;
        if (!text.preserveSpace) {
            *raw += isXmlBlank(c) ? kCollapsibleBlank : c;
        } else if (c == '\r') {
            if (i + 1 >= characters.size() || characters[i + 1] != '\n') *raw += '\n';
        } else {
            *raw += c;
        }
    }
}

std::string collapsed(const std::string &raw) {
    std::string text;
    bool blankPending = false;
    for (char c : raw) {
        if (c == kCollapsibleBlank) {
            blankPending = true;
            continue;
        }
        if (blankPending && !text.empty() && text.back() != '\n' && text.back() != ' ' && c != '\n' && c != ' ') {
            text += ' ';
        }
        blankPending = false;
        text += c;
    }
    // Empty lines before the first and after the last line show nothing.
    const std::size_t first = text.find_first_not_of('\n');
    if (first == std::string::npos) return std::string();
    text = text.substr(first, text.find_last_not_of('\n') - first + 1);
    const bool onlyBlank = std::all_of(text.begin(), text.end(), [](char c) { return isXmlBlank(c); });
    return onlyBlank ? std::string() : text;
}

void addDescendantTimes(const ContentTree &tree, int index, int region, const Presentation &presentation,
                        std::vector<double> *times) {
    for (int child : tree.childrenOf(index)) {
        times->push_back(tree.nodes[child].begin);
        times->push_back(tree.nodes[child].end);
        presentation.changeTimes(child, region, times);
        addDescendantTimes(tree, child, region, presentation, times);
    }
}

// The text of one paragraph at the times its cues may change, without
// walking all of it at each time: a word-timed paragraph has as many times
// as spans, and between each two spans a blank that shows throughout. The
// pieces that show the same way throughout the paragraph are sorted out
// once; at each time only those that change and are active are looked at,
// and a run of steady blanks between two pieces stands as one blank, which
// is all the collapsing makes of it.
class ParagraphText {
public:
    ParagraphText(const ContentTree &tree, int p, int region, const Presentation &presentation)
        : tree_(tree), region_(region), presentation_(presentation), from_(tree.nodes[p].begin),
          to_(tree.nodes[p].end) {
        std::vector<int> path;
        addPieces(p, &path);
        blanksBefore_.assign(pieces_.size() + 1, 0);
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const Piece &piece = pieces_[i];
            blanksBefore_[i + 1] = blanksBefore_[i] + (piece.steady && piece.shown && piece.blank ? 1 : 0);
            if (piece.steady && piece.shown && !piece.blank && !piece.empty) alwaysShown_.push_back(i);
            else if (!piece.steady) changing_.push_back(i);
        }
        std::stable_sort(changing_.begin(), changing_.end(),
                         [&](std::size_t a, std::size_t b) { return pieces_[a].begin < pieces_[b].begin; });
    }

    // Times must come in ascending order.
    std::string at(double time) {
        for (; nextChanging_ < changing_.size() && pieces_[changing_[nextChanging_]].begin <= time; ++nextChanging_)
            active_.insert(changing_[nextChanging_]);
        std::vector<std::size_t> shown;
        auto always = alwaysShown_.begin();
        for (auto it = active_.begin(); it != active_.end();) {
            const Piece &piece = pieces_[*it];
            if (!(time < piece.end)) {
                it = active_.erase(it);
                continue;
            }
            if (shownAt(piece, time)) {
                for (; always != alwaysShown_.end() && *always < *it; ++always) shown.push_back(*always);
                shown.push_back(*it);
            }
            ++it;
        }
        shown.insert(shown.end(), always, alwaysShown_.end());

        std::string raw;
        std::size_t after = 0;  // pieces before this one are written
        for (std::size_t index : shown) {
            if (blanksBefore_[index] > blanksBefore_[after]) raw += kCollapsibleBlank;
            append(pieces_[index], &raw);
            after = index + 1;
        }
        if (blanksBefore_[pieces_.size()] > blanksBefore_[after]) raw += kCollapsibleBlank;
        return collapsed(raw);
    }

private:
    // A text or br reached through spans, with the elements on the way
    // (the p's child first, the piece itself last).
    struct Piece {
        int node = 0;
        std::vector<int> path;
        double begin = 0;  // where all of the path is active
        double end = 0;
        bool steady = false;  // active and shown the same way throughout the paragraph
        bool shown = false;   // when steady: whether it shows
        bool blank = false;   // collapsible blanks only
        bool empty = false;   // adds nothing
    };

    void addPieces(int index, std::vector<int> *path) {
        for (int child : tree_.childrenOf(index)) {
            const ContentNode &node = tree_.nodes[child];
            if (node.kind != ContentKind::text && node.kind != ContentKind::br && node.kind != ContentKind::span)
                continue;
            path->push_back(child);
            if (node.kind == ContentKind::span) addPieces(child, path);
            else pieces_.push_back(pieceOf(child, *path));
            path->pop_back();
        }
    }

    Piece pieceOf(int index, const std::vector<int> &path) const {
        Piece piece;
        piece.node = index;
        piece.path = path;
        piece.begin = -kIndefinite;
        piece.end = kIndefinite;
        bool steady = true;
        for (int at : path) {
            piece.begin = std::max(piece.begin, tree_.nodes[at].begin);
            piece.end = std::min(piece.end, tree_.nodes[at].end);
            steady = steady && presentation_.steady(at, region_, from_, to_);
        }
        piece.steady = steady && piece.begin <= from_ && to_ <= piece.end;
        if (piece.steady) piece.shown = shownAt(piece, from_);
        const ContentNode &node = tree_.nodes[index];
        if (node.kind == ContentKind::text) {
            std::string raw;
            appendCharacters(node, &raw);
            piece.empty = raw.empty();
            piece.blank = !piece.empty && raw.find_first_not_of(kCollapsibleBlank) == std::string::npos;
        }
        return piece;
    }

    bool shownAt(const Piece &piece, double time) const {
        for (int at : piece.path) {
            if (!isActive(tree_.nodes[at], time) || !presentation_.rendersSubtree(at, region_, time)) return false;
        }
        return tree_.nodes[piece.node].kind != ContentKind::text || presentation_.visible(piece.node, region_, time);
    }

    void append(const Piece &piece, std::string *raw) const {
        const ContentNode &node = tree_.nodes[piece.node];
        if (node.kind == ContentKind::br) *raw += '\n';
        else appendCharacters(node, raw);
    }

    const ContentTree &tree_;
    const int region_;
    const Presentation &presentation_;
    const double from_;
    const double to_;
    std::vector<Piece> pieces_;
    std::vector<std::size_t> blanksBefore_;  // steady shown blanks among the pieces before
    std::vector<std::size_t> alwaysShown_;   // steady shown pieces with characters
    std::vector<std::size_t> changing_;      // the rest, by begin
    std::size_t nextChanging_ = 0;
    std::set<std::size_t> active_;  // changing pieces begun, by document order
};

// The cues of the part of `p` that `region` shows.
void appendRegionCues(const ContentTree &tree, int p, int region, const Presentation &presentation,
                      std::vector<IntendedCue> *cues) {
    const ContentNode &paragraph = tree.nodes[p];
    std::vector<double> times{paragraph.begin};
    for (int ancestor = p; ancestor >= 0; ancestor = tree.nodes[ancestor].parent) {
        presentation.changeTimes(ancestor, region, &times);
    }
    addDescendantTimes(tree, p, region, presentation, &times);
    times.erase(std::remove_if(times.begin(), times.end(),
                               [&](double t) { return !(t >= paragraph.begin && t < paragraph.end); }),
                times.end());
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    times.push_back(paragraph.end);

    ParagraphText paragraphText(tree, p, region, presentation);
    std::string shownText;
    double shownSince = 0;
    const auto close = [&](double until) {
        if (shownText.empty()) return;
        IntendedCue cue(paragraph.number, *toMilliseconds(shownSince), toMilliseconds(until), shownText,
                        presentation.regionName(region));
        if (!cue.endMs || *cue.endMs > cue.beginMs) cues->push_back(std::move(cue));
    };
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
        bool rendered = true;
        for (int node = p; node >= 0 && rendered; node = tree.nodes[node].parent) {
            rendered = presentation.rendersSubtree(node, region, times[i]);
        }
        std::string text = rendered ? paragraphText.at(times[i]) : std::string();
        if (text == shownText) continue;
        close(times[i]);
        shownText = std::move(text);
        shownSince = times[i];
    }
    close(paragraph.end);
}

}  // namespace

void appendParagraphCues(const ContentTree &tree, int p, const Presentation &presentation,
                         std::vector<IntendedCue> *cues) {
    const ContentNode &paragraph = tree.nodes[p];
    if (!(paragraph.begin < paragraph.end)) return;
    for (int region : presentation.regionsOf(p)) appendRegionCues(tree, p, region, presentation, cues);
}

}  // namespace subparse
