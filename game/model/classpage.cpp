/*
 * Builds the class overview as one HTML page in a string, with its styles and drawings inside it.
 * ClassPage writes a table of pupils against operations, coloured by score band, then the legend,
 * then a section for each pupil with an SVG chart from Chart. Names and interface texts go through
 * HtmlText on their way in, so the other helpers can join strings without escaping. The figures
 * must be computed beforehand; nothing here changes them.
 */
#include "game/model/classpage.h"

#include <algorithm>
#include <cstdio>

#include "base/text.h"
#include "game/model/classfigures.h"
#include "game/model/classstyle.h"
#include "platform/config.h"

namespace {

// Texts of group 9 shared with the screen.
constexpr int kTextTitle = 30;
constexpr int kTextPupil = 33;
// First of kOperationCount consecutive texts, read as kTextFirstHeader + op, so their order must
// be that of the operations.
constexpr int kTextFirstHeader = 34;
constexpr int kTextWeakest = 39;
constexpr int kTextChartTitle = 40;
constexpr int kTextAxisPercent = 41;
constexpr int kTextAxisWeeks = 42;
constexpr int kTextNoExercises = 48;
// Also the start of a run in operation order, used for the names in the chart's legend.
constexpr int kTextFirstOperation = 52;

// The chart's drawing, in SVG user units.
constexpr int kChartWidth = 760, kChartHeight = 320;
// SVG's y axis points down, so kPlotBottom is 0 percent and kPlotTop is 100. The plot is 440 units
// wide and 220 high.
constexpr int kPlotLeft = 60, kPlotRight = 500, kPlotTop = 30, kPlotBottom = 250;
constexpr int kLegendX = 524;

// The result is already escaped and in UTF-8; passing it through HtmlText again would spoil both.
std::string T(int number) { return HtmlText(GetText(9, number)); }

// The buffer holds exactly seven characters and the NUL: 255, 128, 0 gives "#FF8000".
std::string Hex(uint8_t r, uint8_t g, uint8_t b) {
    char text[8];
    snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
    return text;
}

std::string Num(int v) { return std::to_string(v); }

// Each shape is centred on x, y, so a marker sits on its line's point without an offset by the
// caller. A value outside the cases gives an empty string, and the point is then left unmarked.
std::string MarkerSvg(TMarker m, int x, int y, const std::string& colour) {
    const int r = 5;
    switch (m) {
    case kMarkerSquare:
        return "<rect x=\"" + Num(x - r) + "\" y=\"" + Num(y - r) + "\" width=\"" + Num(2 * r) + "\" height=\"" +
               Num(2 * r) + "\" fill=\"" + colour + "\"/>";
    case kMarkerCircle:
        return "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"" + Num(r) + "\" fill=\"" + colour + "\"/>";
    case kMarkerTriangle:
        return "<polygon points=\"" + Num(x) + "," + Num(y - r - 1) + " " + Num(x - r - 1) + "," + Num(y + r) + " " +
               Num(x + r + 1) + "," + Num(y + r) + "\" fill=\"" + colour + "\"/>";
    case kMarkerCross:
        return "<path d=\"M" + Num(x - r) + " " + Num(y - r) + "L" + Num(x + r) + " " + Num(y + r) + "M" + Num(x - r) +
               " " + Num(y + r) + "L" + Num(x + r) + " " + Num(y - r) + "\" stroke=\"" + colour +
               "\" stroke-width=\"3\"/>";
    case kMarkerDiamond:
        return "<polygon points=\"" + Num(x) + "," + Num(y - r - 1) + " " + Num(x + r + 1) + "," + Num(y) + " " +
               Num(x) + "," + Num(y + r + 1) + " " + Num(x - r - 1) + "," + Num(y) + "\" fill=\"" + colour + "\"/>";
    }
    return "";
}

// Cuts day and month out of "YYYY-MM-DD": "2024-03-04" becomes "04/03". The length test keeps
// substr from throwing on the empty text of an unknown day.
std::string ShortDay(int32_t monday) {
    std::string d = DayText(monday);
    return d.size() == 10 ? d.substr(8, 2) + "/" + d.substr(5, 2) : d;
}

std::string Chart(const TPupilFigures& p) {
    std::string svg = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(kChartWidth) +
                      " " + Num(kChartHeight) + "\" role=\"img\">";
    svg += "<text x=\"4\" y=\"16\">" + T(kTextAxisPercent) + "</text>";
    for (int pct : {0, 50, 100}) {
        // The same scale as Y below, so grid lines and points agree: 50 percent lies at 250 - 220
        // * 50 / 100 = 140.
        int y = kPlotBottom - (kPlotBottom - kPlotTop) * pct / 100;
        svg += "<line x1=\"" + Num(kPlotLeft) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(kPlotRight) + "\" y2=\"" +
               Num(y) + "\" stroke=\"" + (pct ? "#CCCCCC" : "#000000") + "\"/>";
        // The number ends 6 units left of the axis; the 4 units down bring its middle, rather than
        // its baseline, level with the line.
        svg += "<text x=\"" + Num(kPlotLeft - 6) + "\" y=\"" + Num(y + 4) + "\" text-anchor=\"end\">" + Num(pct) +
               "%</text>";
    }
    svg += "<line x1=\"" + Num(kPlotLeft) + "\" y1=\"" + Num(kPlotTop) + "\" x2=\"" + Num(kPlotLeft) + "\" y2=\"" +
           Num(kPlotBottom) + "\" stroke=\"#000000\"/>";
    svg += "<text x=\"" + Num((kPlotLeft + kPlotRight) / 2) + "\" y=\"" + Num(kChartHeight - 8) +
           "\" text-anchor=\"middle\">" + T(kTextAxisWeeks) + "</text>";

    int weeks = static_cast<int>(p.weeks.size());
    if (weeks == 0) {
        svg += "<text x=\"" + Num((kPlotLeft + kPlotRight) / 2) + "\" y=\"" + Num((kPlotTop + kPlotBottom) / 2) +
               "\" text-anchor=\"middle\">" + T(kTextNoExercises) + "</text>";
    } else {
        const int margin = 24;
        // Spreads the weeks evenly by index from 84 to 476, so three weeks lie at 84, 280 and 476.
        // Weeks without play take no room. A single week goes to the middle, which also avoids
        // dividing by weeks - 1 = 0.
        auto X = [&](int i) {
            return weeks == 1 ? (kPlotLeft + kPlotRight) / 2
                              : kPlotLeft + margin + (kPlotRight - kPlotLeft - 2 * margin) * i / (weeks - 1);
        };
        auto Y = [&](int pct) { return kPlotBottom - (kPlotBottom - kPlotTop) * pct / 100; };
        // A label gets 48 units, so 440 / 48 = 9 fit. The step is weeks / 9 rounded up: 20 weeks
        // give 28 / 9 = 3, which labels weeks 0, 3, 6 and so on up to 18.
        int room = (kPlotRight - kPlotLeft) / 48;
        int every = (weeks + room - 1) / room;
        for (int i = 0; i < weeks; i += every)
            svg += "<text x=\"" + Num(X(i)) + "\" y=\"" + Num(kPlotBottom + 18) + "\" text-anchor=\"middle\">" +
                   ShortDay(p.weeks[i].monday) + "</text>";
        for (int op = 0; op < kOperationCount; ++op) {
            const TSeriesStyle& s = kSeriesStyles[op];
            std::string colour = Hex(s.r, s.g, s.b);
            // Shifts the series sideways by -6, -3, 0, 3 and 6 units, so that operations with
            // equal percentages do not cover each other. Line and marker must use the same shift.
            int dodge = (op - kOperationCount / 2) * 3;
            std::string line, marks;
            for (int i = 0; i < weeks; ++i) {
                int pct = p.weeks[i].PercentRight(op);
                // The -1 of a week without exercises must not reach Y, which would put a point
                // below the axis. The run so far is written out and the next one starts empty.
                if (pct < 0) {   // a week without this operation breaks its line
                    if (!line.empty()) svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + colour +
                                              "\" stroke-width=\"2\"/>";
                    line.clear();
                    continue;
                }
                line += Num(X(i) + dodge) + "," + Num(Y(pct)) + " ";
                marks += MarkerSvg(s.marker, X(i) + dodge, Y(pct), colour);
            }
            // Writes the last run, which no gap has ended. A run of one week draws no visible
            // line, and only its marker shows it.
            if (!line.empty())
                svg += "<polyline points=\"" + line + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>";
            // SVG paints in document order, so the markers are held back until the series' lines
            // are written and lie on top of them.
            svg += marks;
        }
    }
    for (int op = 0; op < kOperationCount; ++op) {
        const TSeriesStyle& s = kSeriesStyles[op];
        std::string colour = Hex(s.r, s.g, s.b);
        // Legend rows stand 24 units apart, from 40 for the first operation to 136 for the fifth.
        // They are drawn even when the pupil has no weeks.
        int y = kPlotTop + 10 + 24 * op;
        svg += "<line x1=\"" + Num(kLegendX) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(kLegendX + 24) + "\" y2=\"" +
               Num(y) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"/>";
        svg += MarkerSvg(s.marker, kLegendX + 12, y, colour);
        svg += "<text x=\"" + Num(kLegendX + 32) + "\" y=\"" + Num(y + 5) + "\">" + T(kTextFirstOperation + op) +
               "</text>";
    }
    return svg + "</svg>";
}

}  // namespace

// Converts first and escapes afterwards, byte by byte. This cannot split a character, because the
// bytes of a multi-byte UTF-8 sequence are all above the ASCII range. The result fits element text
// and attributes in double quotes.
std::string HtmlText(const std::string& latin1) {
    std::string out;
    for (char c : Latin1ToUtf8(latin1.c_str())) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ClassPage(const TClassFigures& figures) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + T(kTextTitle) +
        "</title>\n<style>\n"
        "@page { size: A4; margin: 15mm; }\n"
        "body { font-family: 'DejaVu Sans', sans-serif; font-size: 11pt; color: #000; margin: 0; }\n"
        "h1 { font-size: 16pt; } h2 { font-size: 14pt; margin: 0 0 8px 0; }\n"
        "table { border-collapse: collapse; width: 100%; table-layout: fixed; }\n"
        "th, td { border: 1px solid #555; padding: 4px 2px; text-align: center; overflow-wrap: anywhere; }\n"
        "th.name, td.name { text-align: left; width: 26%; }\n"
        "td.none { background: #E4E4E4; }\n"
        "td.weakest { box-shadow: inset 0 0 0 3px #000; font-weight: bold; }\n"
        ".legend span { display: inline-block; padding: 2px 8px; margin: 8px 6px 0 0; border: 1px solid #555; }\n"
        ".pupil { break-before: page; page-break-before: always; }\n"
        "svg.chart { width: 100%; height: auto; font-family: 'DejaVu Sans', sans-serif; font-size: 13px; }\n"
        "* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        T(kTextTitle) + "</h1>\n<table>\n<tr><th class=\"name\">" + T(kTextPupil) + "</th>";
    for (int op = 0; op < kOperationCount; ++op) page += "<th>" + T(kTextFirstHeader + op) + "</th>";
    page += "</tr>\n";
    for (const TPupilFigures& p : figures.pupils) {
        page += "<tr><td class=\"name\">" + HtmlText(p.DisplayName()) + "</td>";
        // It is -1 when fewer than two operations were practised; that equals no op, so no cell of
        // the row gets the frame.
        int weakest = p.WeakestOperation();
        for (int op = 0; op < kOperationCount; ++op) {
            const TOperationFigures& f = p.operations[op];
            if (f.exercises == 0) {
                page += "<td class=\"none\">-</td>";
                continue;
            }
            // Cells without exercises were left above, so the percentage here is not the -1 that
            // stands for none.
            const TScaleBand& b = BandOf(f.PercentRight());
            // Starts from a std::string because two string literals cannot be joined with +. A
            // cell reads "67% (3)" for 2 of 3 right.
            page += std::string("<td") + (op == weakest ? " class=\"weakest\"" : "") + " style=\"background:" +
                    Hex(b.r, b.g, b.b) + ";color:" + (b.darkText ? "#000" : "#FFF") + "\">" +
                    Num(f.PercentRight()) + "% (" + Num(f.exercises) + ")</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n<p class=\"legend\">";
    for (int i = 0; i < kBandCount; ++i) {
        const TScaleBand& b = kScaleBands[i];
        // A band ends one below the start of the next, so kScaleBands must be in ascending order.
        // The last band has no successor and ends at 100.
        int high = i + 1 < kBandCount ? kScaleBands[i + 1].lowest - 1 : 100;
        page += "<span style=\"background:" + Hex(b.r, b.g, b.b) + ";color:" + (b.darkText ? "#000" : "#FFF") +
                "\">" + Num(b.lowest) + "-" + Num(high) + "%</span>";
    }
    page += "<span style=\"box-shadow: inset 0 0 0 3px #000\">" + T(kTextWeakest) + "</span></p>\n";
    // Same order as the table. The pupil class starts a new printed page for each section, and a
    // pupil who has not played still gets one, with a text in place of the curves.
    for (const TPupilFigures& p : figures.pupils) {
        page += "<section class=\"pupil\">\n<h2>" + T(kTextChartTitle) + " " + HtmlText(p.DisplayName()) + "</h2>\n" +
                Chart(p) + "\n</section>\n";
    }
    return page + "</body>\n</html>\n";
}
