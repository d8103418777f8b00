// The page around the drawings: style, legend, and per document its
// summary line, its findings (each linked to the cue it is about) and the
// table of its cues. Every text from a document goes through htmlText.
#include "page/html_page.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "page/cue_matches.h"
#include "page/timeline.h"
#include "player/player_cue.h"
#include "text/clock.h"
#include "text/escape.h"

namespace subparse {
namespace {

// Colours that stay apart in grey: the author's cues dark and solid, the
// player's light with dark stripes; a cue that differs gets an outline.
const char kStyle[] =
    "body{font:14px/1.4 sans-serif;margin:1em 2em;color:#111}"
    "h2{margin-top:2em;border-bottom:1px solid #888}"
    "code{background:#eee;padding:0 .2em}"
    ".summary{font-weight:bold}.error{color:#a00000}"
    ".legend svg{vertical-align:middle}"
    ".timeline{overflow:auto;max-height:70vh;border:1px solid #888;margin:.3em 0 1em}"
    ".timeline .row{display:flex;width:max-content;padding-right:40px}"
    ".timeline svg{flex:none;display:block}"
    ".axis-row{position:sticky;top:0;z-index:2;background:#fff}"
    ".corner,.lane-names{position:sticky;left:0;z-index:1;background:#fff}"
    ".corner{width:110px;flex:none}"
    ".axis line{stroke:#555}.axis text{font-size:11px;text-anchor:middle;fill:#333}"
    ".axis{overflow:visible}.axis .tick:first-child text{text-anchor:start}"
    ".lane-names text{font-size:11px;fill:#333}"
    ".lane-shade{fill:#ececec}"
    ".stripe-light{fill:#f5b942}.stripe-dark{fill:#5a3b00}"
    ".intended-cue,.swatch-intended{fill:#1c3f8c}"
    ".indefinite{fill-opacity:.55}"
    ".missing,.extra,.swatch-differs{stroke:#d40000;stroke-width:2px;stroke-dasharray:4 2}"
    ".shifted,.swatch-shifted{stroke:#7b1fa2;stroke-width:2px}"
    ".timeline rect{vector-effect:non-scaling-stroke}"
    ".timeline rect:target{stroke:#000;stroke-width:4px;stroke-dasharray:none}"
    ".finding:target{background:#ffec99}"
    ".kind{font-weight:bold}.fix{color:#155724}.no-fix{color:#555}"
    "table.cues{border-collapse:collapse}"
    ".cues td,.cues th{border:1px solid #bbb;padding:1px 6px;text-align:left;vertical-align:top}"
    ".cues td.text{white-space:pre-wrap}"
    ".cues tr.player td{background:#fdf0d5}";

// Sets each drawing's width to the window, zooms it by the buttons, and
// shows only as many tick labels as have room. The width it set is left in
// data-width, where a test of the page in a browser sees the script ran.
const char kScript[] =
    "(function(){"
    "function layout(t){var w=Math.round(t.fit*t.zoom);"
    "t.svgs.forEach(function(s){s.setAttribute('width',w);});t.el.setAttribute('data-width',w);"
    "var px=w*t.step/t.span,stride=t.strides[t.strides.length-1];"
    "for(var i=0;i<t.strides.length;i++){if(t.strides[i]*px>=t.gap){stride=t.strides[i];break;}}"
    "t.ticks.forEach(function(g){g.setAttribute('display',(+g.dataset.n)%stride?'none':'inline');});}"
    "document.querySelectorAll('.timeline').forEach(function(el){"
    "var t={el:el,zoom:+el.dataset.opening,span:+el.dataset.span,step:+el.dataset.step,deepest:+el.dataset.deepest,"
    "strides:el.dataset.strides.split(' ').map(Number),gap:+el.dataset.labelGap,"
    "svgs:el.querySelectorAll('svg.axis,svg.lanes'),ticks:el.querySelectorAll('g.tick'),"
    "fit:Math.max(400,el.clientWidth-170)};layout(t);"
    "var bar=document.querySelector('.zoom[data-for=\"'+el.id+'\"]');"
    "bar.addEventListener('click',function(e){var z=parseFloat(e.target.dataset.zoom);if(isNaN(z))return;"
    "t.zoom=z?Math.min(Math.max(t.zoom*z,1),t.deepest):1;layout(t);});});})();";

const char kLegend[] =
    "<p class=\"legend\"><svg width=\"30\" height=\"12\"><rect class=\"swatch-intended\" width=\"30\" "
    "height=\"12\"/></svg> meant by the author &#160; <svg width=\"30\" height=\"12\"><defs><pattern "
    "id=\"legend-stripes\" patternUnits=\"userSpaceOnUse\" width=\"30\" height=\"3\"><rect class=\"stripe-light\" "
    "width=\"30\" height=\"3\"/><rect class=\"stripe-dark\" width=\"30\" height=\"1\"/></pattern></defs><rect "
    "fill=\"url(#legend-stripes)\" width=\"30\" height=\"12\"/></svg> shown by the player &#160; <svg width=\"30\" "
    "height=\"12\"><rect class=\"swatch-differs\" x=\"1\" y=\"1\" width=\"28\" height=\"10\" fill=\"none\"/></svg> "
    "missing or extra &#160; <svg width=\"30\" height=\"12\"><rect class=\"swatch-shifted\" x=\"1\" y=\"1\" "
    "width=\"28\" height=\"10\" fill=\"none\"/></svg> shifted. Hover a cue for its text and times.</p>";

std::string count(std::size_t n, const char *one, const char *many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string summaryLine(const LintReport &report, const CueTally &tally) {
    return "<p class=\"summary\">" + count(tally.intended, "cue", "cues") + " intended, " +
           std::to_string(tally.shown) + " shown as meant, " + std::to_string(tally.missing) + " missing, " +
           std::to_string(tally.shifted) + " shifted, " + std::to_string(tally.extra) + " extra (the player shows " +
           count(report.player.size(), "cue", "cues") + "; " + count(report.findings.size(), "finding", "findings") +
           ")</p>";
}

// The cue a finding is about: the author's cue of its element that begins
// or ends at the time it names (or the first that differs), the player's
// for an extra cue, or else the element's lane or the whole drawing.
class FindingTargets {
public:
    FindingTargets(const LintReport &report, const CueMatches &matches, const std::string &prefix)
        : report_(report), matches_(matches), prefix_(prefix) {
        for (std::size_t i = 0; i < report.intended.size(); ++i) intendedOf_[report.intended[i].element].push_back(i);
        for (std::size_t p = 0; p < report.player.size(); ++p) playerOf_[report.player[p].element].push_back(p);
    }

    std::string of(const Finding &finding) const {
        const bool extra = finding.kind == FindingKind::ExtraCue;
        std::size_t player = kNone;
        for (std::size_t p : cuesOf(playerOf_, finding.element)) {
            if (!extra || matches_.player[p] == CueMatch::Extra) {
                player = p;
                break;
            }
        }
        if (extra && player != kNone) return playerCueId(prefix_, player);
        std::size_t atTime = kNone;
        std::size_t differing = kNone;
        const std::vector<std::size_t> &intended = cuesOf(intendedOf_, finding.element);
        for (std::size_t i : intended) {
            const IntendedCue &cue = report_.intended[i];
            if (atTime == kNone && finding.intendedMs &&
                (cue.beginMs == *finding.intendedMs || cue.endMs == finding.intendedMs))
                atTime = i;
            if (differing == kNone && matches_.intended[i] != CueMatch::Shown) differing = i;
        }
        if (atTime != kNone) return intendedCueId(prefix_, atTime);
        if (differing != kNone) return intendedCueId(prefix_, differing);
        if (!intended.empty()) return intendedCueId(prefix_, intended.front());
        if (player != kNone) return playerCueId(prefix_, player);
        return timelineId(prefix_);
    }

private:
    using CuesOfElement = std::map<int32_t, std::vector<std::size_t>>;
    static constexpr std::size_t kNone = std::string::npos;

    static const std::vector<std::size_t> &cuesOf(const CuesOfElement &cues, int32_t element) {
        static const std::vector<std::size_t> kNoCues;
        const auto found = cues.find(element);
        return found == cues.end() ? kNoCues : found->second;
    }

    const LintReport &report_;
    const CueMatches &matches_;
    const std::string &prefix_;
    CuesOfElement intendedOf_;
    CuesOfElement playerOf_;
};

std::string findingId(const std::string &prefix, std::size_t index) { return prefix + "f" + std::to_string(index); }

std::string findingItem(const Finding &finding, const std::string &id, const std::string &target) {
    std::string item = "<li class=\"finding\" id=\"" + id + "\"><a href=\"#" + target + "\">element " +
                       std::to_string(finding.element) + "</a> <span class=\"kind\">" +
                       htmlText(findingKindName(finding.kind)) + "</span>";
    if (finding.attribute) {
        item += " <code>" + htmlText(*finding.attribute) +
                (finding.value ? "=&quot;" + htmlText(*finding.value) + "&quot;" : std::string()) + "</code>";
    }
    if (finding.playerMs || finding.intendedMs) {
        item += " (";
        if (finding.playerMs) item += "player " + shortClockTime(*finding.playerMs);
        if (finding.playerMs && finding.intendedMs) item += ", ";
        if (finding.intendedMs) item += "meant " + shortClockTime(*finding.intendedMs);
        item += ")";
    }
    item += ": " + htmlText(finding.message);
    item += finding.fix ? " <span class=\"fix\">Fix: <code>" + htmlText(*finding.fix) + "</code></span>"
                        : std::string(" <span class=\"no-fix\">No fix.</span>");
    return item + "</li>";
}

// One row of the cue table; its first cell links to the cue in the drawing.
struct CueRow {
    const char *reading;  // "meant" or "player", also the row's class
    std::string cueId;
    int64_t beginMs;
    std::string end;
    int32_t element;
    const std::string &text;
    CueMatch match;
};

std::string cueRow(const CueRow &row) {
    static const char *const kFateWords[] = {"shown as meant", "missing", "shifted", "extra"};
    return std::string("<tr class=\"") + row.reading + "\"><td><a href=\"#" + row.cueId + "\">" + row.reading +
           "</a></td><td>" + clockTime(row.beginMs, '.') + "</td><td>" + row.end + "</td><td>" +
           std::to_string(row.element) + "</td><td class=\"text\">" + htmlText(row.text) + "</td><td>" +
           kFateWords[static_cast<int>(row.match)] + "</td></tr>";
}

// The author's cues in element and time order, each followed by the
// player's cue it was paired with; the player's extra cues in their place.
void appendCueTable(const LintReport &report, const CueMatches &matches, const std::string &prefix, PageOut *out) {
    struct Entry {
        int32_t element;
        int64_t beginMs;
        bool intended;
        std::size_t index;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < report.intended.size(); ++i)
        entries.push_back({report.intended[i].element, report.intended[i].beginMs, true, i});
    for (std::size_t p = 0; p < report.player.size(); ++p) {
        if (matches.player[p] == CueMatch::Extra)
            entries.push_back({report.player[p].element, report.player[p].beginMs, false, p});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return std::tie(a.element, a.beginMs) < std::tie(b.element, b.beginMs);
    });
    const std::size_t rows = report.intended.size() + report.player.size();
    // A long table stays folded: the browser then lays out none of it.
    PageOut &table = *out;
    table += std::string("<details") + (rows <= 200 ? " open" : "") + "><summary>" + count(rows, "cue", "cues") +
             " in a table</summary><table class=\"cues\"><thead><tr>"
             "<th>reading</th><th>start</th><th>end</th><th>element</th><th>text</th><th>fate</th></tr>"
             "</thead><tbody>";
    const auto player = [&](std::size_t p) {
        const PlayerCue &cue = report.player[p];
        return cueRow({"player", playerCueId(prefix, p), cue.beginMs, clockTime(cue.endMs, '.'), cue.element, cue.text,
                       matches.player[p]});
    };
    for (const Entry &entry : entries) {
        if (!entry.intended) {
            table += player(entry.index);
            continue;
        }
        const IntendedCue &cue = report.intended[entry.index];
        const std::string end = cue.endMs ? clockTime(*cue.endMs, '.') : std::string("indefinite");
        table += cueRow({"meant", intendedCueId(prefix, entry.index), cue.beginMs, end, cue.element, cue.text,
                         matches.intended[entry.index]});
        if (matches.partner[entry.index] != std::string::npos) table += player(matches.partner[entry.index]);
    }
    table += "</tbody></table></details>";
}

void appendDocumentSection(const LintReport &report, std::size_t number, PageOut *page) {
    const std::string prefix = "d" + std::to_string(number) + "-";
    const CueMatches matches = matchedCues(report);
    const FindingTargets findingTargets(report, matches, prefix);
    std::vector<std::string> targets;
    FindingOfCue findingOfCue;
    for (std::size_t f = 0; f < report.findings.size(); ++f) {
        targets.push_back(findingTargets.of(report.findings[f]));
        findingOfCue.emplace(targets.back(), findingId(prefix, f));
    }
    PageOut &section = *page;
    section += "<section class=\"document\" id=\"" + prefix + "document\"><h2>" + htmlText(report.file) + "</h2>";
    if (report.error) section += "<p class=\"error\">Not converted: " + htmlText(*report.error) + "</p>";
    section += summaryLine(report, cueTally(matches));
    appendTimeline(report, matches, prefix, findingOfCue, &section);
    section += "<h3>" + count(report.findings.size(), "finding", "findings") + "</h3><ol class=\"findings\">";
    for (std::size_t f = 0; f < report.findings.size(); ++f)
        section += findingItem(report.findings[f], findingId(prefix, f), targets[f]);
    section += "</ol>";
    appendCueTable(report, matches, prefix, &section);
    section += "</section>";
}

}  // namespace

void writeHtmlPage(const std::vector<LintReport> &reports, const PageSink &sink) {
    PageOut page(sink);
    page += std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>") +
            "What the player shows beside what the author meant</title><style>" + kStyle +
            "</style></head><body><h1>What the player shows beside what the author meant</h1>" + kLegend;
    if (reports.size() > 1) {
        page += "<ul class=\"contents\">";
        for (std::size_t d = 0; d < reports.size(); ++d)
            page += "<li><a href=\"#d" + std::to_string(d) + "-document\">" + htmlText(reports[d].file) + "</a></li>";
        page += "</ul>";
    }
    for (std::size_t d = 0; d < reports.size(); ++d) appendDocumentSection(reports[d], d, &page);
    page += std::string("<script>") + kScript + "</script></body></html>\n";
    page.flush();
}

std::string htmlPage(const std::vector<LintReport> &reports) {
    std::string page;
    writeHtmlPage(reports, [&](const std::string &piece) { page += piece; });
    return page;
}

}  // namespace subparse
