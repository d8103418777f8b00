// The drawing of one document: an axis of labelled ticks above one lane per
// element, the author's cues solid in the top half of a lane, the player's
// striped in the bottom half. The lanes live in a fixed coordinate space that
// the page's script stretches to zoom, so zooming rewrites two attributes,
// not one per cue; strokes and labels keep their size while it does.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "page/timeline.h"
#include "player/player_cue.h"
#include "text/clock.h"
#include "text/escape.h"

namespace subparse {
namespace {

constexpr double kUnits = 100000;   // the lanes' width in their own coordinates
constexpr int kBaseWidthPx = 1000;  // the drawing's width before the script fits it
constexpr int kLaneHeightPx = 18;
constexpr int kNameWidthPx = 110;
constexpr int kAxisHeightPx = 30;
// Ticks at the finest step (the script labels every n-th of them): one per
// kCuesPerTick cues within these bounds, so a deep zoom still has labels
// and the page still grows only with its cues.
constexpr std::size_t kFewestTicks = 200;
constexpr std::size_t kMostTicks = 5000;
constexpr std::size_t kCuesPerTick = 4;
constexpr double kWidestTickGapPx = 1200;  // the zoom stops before ticks are further apart
constexpr int kLabelSpacingPx = 90;        // the least room between two shown labels
constexpr double kReadableCuePx = 6;
// Round durations in milliseconds: tick steps, and the gaps between labels.
constexpr int64_t kRoundDurations[] = {1,      2,      5,       10,      20,      50,       100,     200,    500,
                                       1000,   2000,   5000,    10000,   15000,   30000,    60000,   120000, 300000,
                                       600000, 900000, 1800000, 3600000, 7200000, 21600000, 86400000};

// Every n-th tick is labelled, n such that n ticks make a round duration
// (1 s, 2 s, 5 s of 200 ms ticks; 15 s, 30 s, 1 min of 5 s ticks). The
// script reads the list from the page, so both pick the same.
std::vector<int64_t> labelStrides(int64_t step) {
    std::vector<int64_t> strides;
    for (int64_t round : kRoundDurations) {
        if (round >= step && round % step == 0) strides.push_back(round / step);
    }
    // Past a day, multiples of the last.
    const int64_t longest = strides.empty() ? 1 : strides.back();
    if (strides.empty()) strides.push_back(1);
    for (int64_t times : {2, 5, 10, 20, 50, 100, 200, 500, 1000}) strides.push_back(longest * times);
    return strides;
}

std::string labelStrideList(int64_t step) {
    std::string list;
    for (int64_t stride : labelStrides(step)) list += (list.empty() ? "" : " ") + std::to_string(stride);
    return list;
}

// Whole numbers of any size; "%.0f" has no decimal point for a locale to change.
std::string whole(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Fixed-point text without the C library's locale, for values of at most
// a few million.
std::string decimal(double value, int places) {
    const double scale = std::pow(10.0, places);
    const long long scaled = std::llround(std::fabs(value) * scale);
    const long long integral = scaled / static_cast<long long>(scale);
    std::string text = (value < 0 && scaled != 0 ? "-" : "") + std::to_string(integral);
    if (places == 0) return text;
    std::string fraction = std::to_string(scaled % static_cast<long long>(scale));
    return text + "." + std::string(static_cast<std::size_t>(places) - fraction.size(), '0') + fraction;
}

struct Axis {
    int64_t startMs = 0;
    int64_t endMs = 1000;
    double span() const { return static_cast<double>(endMs) - static_cast<double>(startMs); }
    double fraction(int64_t ms) const { return (static_cast<double>(ms) - static_cast<double>(startMs)) / span(); }
};

// From the earliest begin (or 0) to the latest end; an indefinite end gets
// a tenth more room so it shows as running on.
Axis axisOf(const LintReport &report) {
    int64_t lowest = 0;
    int64_t highest = 0;
    bool indefinite = false;
    const auto take = [&](int64_t ms) {
        lowest = std::min(lowest, ms);
        highest = std::max(highest, ms);
    };
    for (const IntendedCue &cue : report.intended) {
        take(cue.beginMs);
        if (cue.endMs) {
            take(*cue.endMs);
        } else {
            indefinite = true;
        }
    }
    for (const PlayerCue &cue : report.player) {
        take(cue.beginMs);
        take(cue.endMs);
    }
    Axis axis;
    axis.startMs = lowest;
    const double span = std::max(1000.0, static_cast<double>(highest) - static_cast<double>(lowest));
    const double room = indefinite ? span / 10 : 0;
    const double end = static_cast<double>(lowest) + span + room;
    axis.endMs = end >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(end);
    return axis;
}

// The finest round step that gives at most `ticks` ticks.
int64_t tickStep(const Axis &axis, std::size_t ticks) {
    const double wanted = axis.span() / static_cast<double>(ticks);
    for (int64_t step : kRoundDurations) {
        if (static_cast<double>(step) >= wanted) return step;
    }
    int64_t step = 86400000;
    while (static_cast<double>(step) < wanted && step < INT64_MAX / 10) step *= 10;
    return step;
}

// The zoom the page opens at: the power of two that draws a cue of the
// median length kReadableCuePx wide, so a long programme opens on cues one
// can see and hover rather than on hairlines; "fit" shows all of it.
double openingZoom(const LintReport &report, const Axis &axis, double deepestZoom) {
    std::vector<double> lengths;
    for (const IntendedCue &cue : report.intended) {
        if (cue.endMs) lengths.push_back(static_cast<double>(*cue.endMs) - static_cast<double>(cue.beginMs));
    }
    for (const PlayerCue &cue : report.player)
        lengths.push_back(static_cast<double>(cue.endMs) - static_cast<double>(cue.beginMs));
    if (lengths.empty()) return 1;
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    const double median = std::max(1.0, lengths[lengths.size() / 2]);
    const double wanted = kReadableCuePx * axis.span() / (median * kBaseWidthPx);
    double zoom = 1;
    while (zoom * 2 <= deepestZoom && zoom < wanted) zoom *= 2;
    return zoom;
}

// Which ticks carry a label at the first width; the script redoes this
// whenever the width changes.
int64_t labelStride(const Axis &axis, int64_t step, double widthPx) {
    const double stepPx = widthPx * static_cast<double>(step) / axis.span();
    const std::vector<int64_t> strides = labelStrides(step);
    for (int64_t stride : strides) {
        if (static_cast<double>(stride) * stepPx >= kLabelSpacingPx) return stride;
    }
    return strides.back();
}

std::string axisSvg(const Axis &axis, int64_t step) {
    const int64_t stride = labelStride(axis, step, kBaseWidthPx);
    std::string svg = "<svg class=\"axis\" width=\"" + std::to_string(kBaseWidthPx) + "\" height=\"" +
                      std::to_string(kAxisHeightPx) + "\">";
    int64_t n = axis.startMs / step;
    if (n * step < axis.startMs) ++n;
    for (;; ++n) {
        const int64_t ms = n * step;
        const std::string x = decimal(axis.fraction(ms) * 100, 3) + "%";
        svg += "<g class=\"tick\" data-n=\"" + std::to_string(n) + "\"" + (n % stride ? " display=\"none\"" : "") +
               "><line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"18\" y2=\"30\"/><text x=\"" + x + "\" y=\"13\">" +
               shortClockTime(ms) + "</text></g>";
        if (ms > axis.endMs - step) break;
    }
    svg += "</svg>";
    return svg;
}

const char *matchClass(CueMatch match) {
    switch (match) {
    case CueMatch::Shown:
        return "shown";
    case CueMatch::Missing:
        return "missing";
    case CueMatch::Shifted:
        return "shifted";
    case CueMatch::Extra:
        return "extra";
    }
    return "";
}

std::string interval(int64_t beginMs, const std::optional<int64_t> &endMs) {
    return clockTime(beginMs, '.') + " \xE2\x86\x92 " + (endMs ? clockTime(*endMs, '.') : std::string("indefinite"));
}

class LaneDrawing {
public:
    // narrowestUnits: the width of a cue too short to see (0 ms at the least).
    LaneDrawing(const LintReport &report, const CueMatches &matches, const std::string &prefix,
                const FindingOfCue &findingOfCue, const Axis &axis, double narrowestUnits)
        : report_(report), matches_(matches), prefix_(prefix), findingOfCue_(findingOfCue), axis_(axis),
          narrowestUnits_(narrowestUnits) {
        for (const IntendedCue &cue : report.intended) lanes_.emplace(cue.element, 0);
        for (const PlayerCue &cue : report.player) lanes_.emplace(cue.element, 0);
        int lane = 0;
        for (auto &entry : lanes_) entry.second = lane++;
    }

    int heightPx() const { return std::max(1, static_cast<int>(lanes_.size())) * kLaneHeightPx; }

    void names(PageOut *out) const {
        PageOut &svg = *out;
        svg += "<svg class=\"lane-names\" width=\"" + std::to_string(kNameWidthPx) + "\" height=\"" +
               std::to_string(heightPx()) + "\">";
        for (const auto &entry : lanes_) {
            svg += "<text id=\"" + laneId(prefix_, entry.first) + "\" x=\"4\" y=\"" +
                   std::to_string(entry.second * kLaneHeightPx + 13) + "\">element " + std::to_string(entry.first) +
                   "</text>";
        }
        svg += "</svg>";
    }

    void lanes(PageOut *out) const {
        const std::string height = std::to_string(heightPx());
        const std::string stripes = prefix_ + "stripes";
        PageOut &svg = *out;
        svg += "<svg class=\"lanes\" width=\"" + std::to_string(kBaseWidthPx) + "\" height=\"" + height +
               "\" viewBox=\"0 0 " + decimal(kUnits, 0) + " " + height +
               "\" preserveAspectRatio=\"none\"><defs><pattern id=\"" + stripes +
               "\" patternUnits=\"userSpaceOnUse\" width=\"" + decimal(kUnits, 0) +
               "\" height=\"3\"><rect class=\"stripe-light\" width=\"100%\" height=\"3\"/>"
               "<rect class=\"stripe-dark\" width=\"100%\" height=\"1\"/></pattern><pattern id=\"" +
               prefix_ + "rows\" patternUnits=\"userSpaceOnUse\" width=\"" + decimal(kUnits, 0) + "\" height=\"" +
               std::to_string(2 * kLaneHeightPx) + "\"><rect class=\"lane-shade\" width=\"100%\" height=\"" +
               std::to_string(kLaneHeightPx) +
               "\"/></pattern></defs><rect width=\"100%\" height=\"100%\" fill=\"url(#" + prefix_ + "rows)\"/>";
        for (std::size_t i = 0; i < report_.intended.size(); ++i) svg += intendedCue(i);
        for (std::size_t p = 0; p < report_.player.size(); ++p) svg += playerCue(p, stripes);
        svg += "</svg>";
    }

private:
    std::string box(int64_t beginMs, int64_t endMs, int lane, int topPx, int heightPx) const {
        const double x = axis_.fraction(beginMs) * kUnits;
        const double width = std::max(axis_.fraction(endMs) * kUnits - x, narrowestUnits_);
        return " x=\"" + decimal(x, 2) + "\" width=\"" + decimal(width, 2) + "\" y=\"" +
               std::to_string(lane * kLaneHeightPx + topPx) + "\" height=\"" + std::to_string(heightPx) + "\"";
    }

    // A click on a cue that a finding is about goes to that finding.
    std::string linked(const std::string &cueId, const std::string &rect) const {
        const auto finding = findingOfCue_.find(cueId);
        return finding == findingOfCue_.end() ? rect : "<a href=\"#" + finding->second + "\">" + rect + "</a>";
    }

    std::string intendedCue(std::size_t i) const {
        const IntendedCue &cue = report_.intended[i];
        const CueMatch match = matches_.intended[i];
        std::string title = "meant: element " + std::to_string(cue.element) + ", " + interval(cue.beginMs, cue.endMs);
        if (match == CueMatch::Shown) title += ", shown as meant";
        if (match == CueMatch::Missing) title += ", the player does not show it";
        if (match == CueMatch::Shifted) {
            const PlayerCue &shown = report_.player[matches_.partner[i]];
            title += ", the player shows it " + interval(shown.beginMs, shown.endMs);
        }
        const std::string classes = std::string("intended-cue ") + matchClass(match) + (cue.endMs ? "" : " indefinite");
        const std::string id = intendedCueId(prefix_, i);
        return linked(id, "<rect class=\"" + classes + "\" id=\"" + id + "\"" +
                              box(cue.beginMs, cue.endMs.value_or(axis_.endMs), lanes_.at(cue.element), 2, 7) +
                              "><title>" + htmlText(title + "\n" + cue.text) + "</title></rect>");
    }

    std::string playerCue(std::size_t p, const std::string &stripes) const {
        const PlayerCue &cue = report_.player[p];
        const CueMatch match = matches_.player[p];
        std::string title = "player: element " + std::to_string(cue.element) + ", " + interval(cue.beginMs, cue.endMs);
        if (match == CueMatch::Extra) title += ", not meant to be shown";
        if (match == CueMatch::Shifted) title += ", shifted";
        const std::string id = playerCueId(prefix_, p);
        return linked(id, "<rect class=\"player-cue " + std::string(matchClass(match)) + "\" id=\"" + id +
                              "\" fill=\"url(#" + stripes + ")\"" +
                              box(cue.beginMs, cue.endMs, lanes_.at(cue.element), 10, 6) + "><title>" +
                              htmlText(title + "\n" + cue.text) + "</title></rect>");
    }

    const LintReport &report_;
    const CueMatches &matches_;
    const std::string &prefix_;
    const FindingOfCue &findingOfCue_;
    Axis axis_;
    double narrowestUnits_;
    std::map<int32_t, int> lanes_;  // element number to lane, in element order
};

}  // namespace

std::string intendedCueId(const std::string &prefix, std::size_t index) { return prefix + "i" + std::to_string(index); }
std::string playerCueId(const std::string &prefix, std::size_t index) { return prefix + "p" + std::to_string(index); }
std::string laneId(const std::string &prefix, int32_t element) { return prefix + "e" + std::to_string(element); }
std::string timelineId(const std::string &prefix) { return prefix + "timeline"; }

std::string shortClockTime(int64_t ms) {
    std::string text = clockTime(ms, '.');
    if (text.compare(text.size() - 4, 4, ".000") == 0) text.resize(text.size() - 4);
    return text;
}

void appendTimeline(const LintReport &report, const CueMatches &matches, const std::string &prefix,
                    const FindingOfCue &findingOfCue, PageOut *out) {
    const Axis axis = axisOf(report);
    const std::size_t cues = report.intended.size() + report.player.size();
    const int64_t step = tickStep(axis, std::min(kMostTicks, std::max(kFewestTicks, cues / kCuesPerTick)));
    // The deepest zoom: a pixel a millisecond, ticks kWidestTickGapPx apart,
    // or a drawing 2000 times the first width, whichever comes first.
    const double stepPx = kBaseWidthPx * static_cast<double>(step) / axis.span();
    const double deepestZoom = std::max(1.0, std::min({2000.0, axis.span() / kBaseWidthPx, kWidestTickGapPx / stepPx}));
    // Drawn at its true length, a cue is never wider than it lasts; one
    // shorter than a pixel at the deepest zoom gets that pixel, so even a
    // cue of 0 ms can be found and hovered there.
    const double pixelAtDeepestZoom = kUnits / (kBaseWidthPx * deepestZoom);
    const LaneDrawing drawing(report, matches, prefix, findingOfCue, axis, pixelAtDeepestZoom);
    *out += "<div class=\"zoom\" data-for=\"" + timelineId(prefix) +
            "\">Zoom: <button type=\"button\" data-zoom=\"0.5\">\xE2\x88\x92</button><button type=\"button\" "
            "data-zoom=\"2\">+</button><button type=\"button\" data-zoom=\"0\">fit</button></div><div "
            "class=\"timeline\" "
            "id=\"" +
            timelineId(prefix) + "\" data-span=\"" + whole(axis.span()) + "\" data-step=\"" + std::to_string(step) +
            "\" data-deepest=\"" + whole(deepestZoom) + "\" data-opening=\"" +
            whole(openingZoom(report, axis, deepestZoom)) + "\" data-strides=\"" + labelStrideList(step) +
            "\" data-label-gap=\"" + std::to_string(kLabelSpacingPx) +
            "\"><div class=\"row axis-row\"><div class=\"corner\"></div>" + axisSvg(axis, step) +
            "</div><div class=\"row\">";
    drawing.names(out);
    drawing.lanes(out);
    *out += "</div></div>";
}

}  // namespace subparse
