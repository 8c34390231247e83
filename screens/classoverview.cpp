/*
 * Computes the class figures once, when the dialog is built, and shows them as a coloured table
 * above a week-by-week chart of the chosen pupil. Table and chart point at the dialog's own
 * figures and chosen index: a key or click in the table changes the index, and the table then
 * redraws itself and the chart. The export commands turn the same figures into CSV or an HTML page
 * for the documents folder. When the file exists, the export is parked in the pending members
 * until the replace question has closed, and a later event finishes it.
 */
#include "screens/classoverview.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "core/display.h"
#include "core/event.h"
#include "base/datafile.h"
#include "game/model/classexport.h"
#include "game/model/classpage.h"
#include "platform/config.h"
#include "platform/desktop.h"
#include "platform/textids.h"
#include "screens/menucommands.h"
#include "ui/button.h"
#include "ui/statictext.h"
#include "ui/menucontext.h"
#include "ui/stddialogs.h"

namespace {

// Texts of group 9 used here.
constexpr int kTextReplace = 17;
constexpr int kTextTitle = 30;
constexpr int kTextSpreadsheetButton = 31;
constexpr int kTextPageButton = 32;
constexpr int kTextPupil = 33;
constexpr int kTextFirstHeader = 34;  // .. 38, one per operation
constexpr int kTextWeakest = 39;
constexpr int kTextChartTitle = 40;
constexpr int kTextAxisPercent = 41;
constexpr int kTextAxisWeeks = 42;
constexpr int kTextSaved = 43;
constexpr int kTextNotSaved = 44;
constexpr int kTextPageOpened = 45;
constexpr int kTextDamaged = 46;
constexpr int kTextUnreadable = 47;
constexpr int kTextNoExercises = 48;
constexpr int kTextPageNotSaved = 49;
constexpr int kTextPageNotOpened = 50;
constexpr int kTextFirstOperation = 52;  // .. 56, the operations' names
constexpr int kTextNoData = 57;

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return screen->MapRGB(r, g, b); }
uint32_t Black() { return Rgb(0, 0, 0); }
uint32_t White() { return Rgb(0xFF, 0xFF, 0xFF); }
uint32_t Grey() { return Rgb(0xE4, 0xE4, 0xE4); }

// Pen and alignment are shared state of the screen and stay as set here, so code that draws
// directly afterwards sets its own pen.
void Text(int x, int y, const std::string& text, uint32_t pen, uint8_t h, uint8_t v) {
    screen->pen = pen;
    screen->hAlign = h;
    screen->vAlign = v;
    screen->DrawText(x, y, text.c_str());
}

// A text cut at the end to fit `width` pixels.
std::string Fit(const std::string& text, int width) {
    std::string t = text;
    while (!t.empty() && screen->TextWidth(t.c_str()) > width) t.pop_back();
    return t;
}

void Marker(TMarker shape, int x, int y, int r, uint32_t colour) {
    switch (shape) {
    case kMarkerSquare:
        FillArea(x - r, y - r, x + r, y + r, colour);
        break;
    case kMarkerCircle:
        screen->pen = colour;
        screen->FillEllipse(x, y, r, r);
        screen->MarkChanged(x - r, y - r, x + r, y + r);
        break;
    case kMarkerTriangle:
        for (int dy = -r; dy <= r; ++dy) {
            // Widens by one pixel each side every second row: with r = 4 the half width runs from
            // 0 at the top to 4 at the base.
            int half = (dy + r) / 2;
            FillArea(x - half, y + dy, x + half, y + dy, colour);
        }
        break;
    case kMarkerCross:
        screen->pen = colour;
        for (int d = -1; d <= 1; ++d) {
            screen->Line(x - r + d, y - r, x + r + d, y + r);
            screen->Line(x - r + d, y + r, x + r + d, y - r);
        }
        screen->MarkChanged(x - r - 1, y - r, x + r + 1, y + r);
        break;
    case kMarkerDiamond:
        for (int dy = -r; dy <= r; ++dy) {
            int half = r - (dy < 0 ? -dy : dy);
            FillArea(x - half, y + dy, x + half, y + dy, colour);
        }
        break;
    }
}

// Turns YYYY-MM-DD into DD/MM for the week axis; text of another length passes through unchanged.
std::string ShortDay(int32_t monday) {
    std::string d = DayText(monday);   // YYYY-MM-DD
    return d.size() == 10 ? d.substr(8, 2) + "/" + d.substr(5, 2) : d;
}

}  // namespace

// ---------------------------------------------------------------- table

TClassTable::TClassTable(int ax1, int ay1, int ax2, int ay2, const TClassFigures* f, int* c)
    : TView(ax1, ay1, ax2, ay2, 0), figures(f), chosen(c) {}

// A dash tells an operation without exercises from one with nothing right, which shows as 0% with
// its count, such as 0% (6).
std::string TClassTable::CellText(const TOperationFigures& f) {
    if (f.exercises == 0) return "-";
    return std::to_string(f.PercentRight()) + "% (" + std::to_string(f.exercises) + ")";
}

// The font is selected first because LineSkip measures the one in use; drawing, hit testing and
// scrolling all take their row height from here and so agree.
int TClassTable::RowHeight() const {
    UseFont();
    return screen->LineSkip() + 4;
}

// Header row, pupils' rows, the legend row.
int TClassTable::VisibleRows() const {
    // A view 200 pixels high with rows of 20 gives 10 - 2 = 8 pupils. At least 1 is returned, so
    // that Page Up and Page Down still move in a very low view.
    int rows = (y2 - y1 + 1) / RowHeight() - 2;
    return rows < 1 ? 1 : rows;
}

// Column -1 is the name, 0 upwards the operations. A row scrolled out of view or past the last
// pupil gives false and leaves `out` untouched.
bool TClassTable::CellRect(int row, int column, TRect* out) const {
    if (row < top || row >= top + VisibleRows() || row >= static_cast<int>(figures->pupils.size())) return false;
    int h = RowHeight();
    int nameWidth = (x2 - x1 + 1) * 27 / 100;
    // Integer division: 600 pixels give a name column of 162 and, with five operations, cells of
    // 87, leaving 3 pixels unused at the right. Draw repeats this sum for the headers, so both
    // must change together.
    int cellWidth = (x2 - x1 + 1 - nameWidth) / kOperationCount;
    int y = y1 + h * (1 + row - top);
    int x = column < 0 ? x1 : x1 + nameWidth + cellWidth * column;
    int w = column < 0 ? nameWidth : cellWidth;
    SetRect(out, x, y, x + w - 2, y + h - 2);
    return true;
}

void TClassTable::Draw() {
    if (!UseFont()) return;
    int h = RowHeight();
    FillArea(x1, y1, x2, y2, White());
    int nameWidth = (x2 - x1 + 1) * 27 / 100;
    int cellWidth = (x2 - x1 + 1 - nameWidth) / kOperationCount;
    Text(x1 + 4, y1 + h / 2, Fit(GetText(9, kTextPupil), nameWidth - 6), Black(), kAlignLeft, kAlignMiddle);
    for (int op = 0; op < kOperationCount; ++op)
        Text(x1 + nameWidth + cellWidth * op + cellWidth / 2, y1 + h / 2,
             Fit(GetText(9, kTextFirstHeader + op), cellWidth - 4), Black(), kAlignCenter, kAlignMiddle);

    int count = static_cast<int>(figures->pupils.size());
    if (count == 0)
        Text(x1 + 4, y1 + h + h / 2, GetText(9, kTextNoData), Black(), kAlignLeft, kAlignMiddle);
    for (int row = top; row < count && row < top + VisibleRows(); ++row) {
        const TPupilFigures& p = figures->pupils[row];
        TRect r;
        CellRect(row, -1, &r);
        bool current = row == *chosen;
        // Navy, so the chosen row is never read as a colour of the scale.
        FillArea(r.x1, r.y1, r.x2, r.y2, current ? Rgb(0x1F, 0x2A, 0x5C) : Grey());
        Text(r.x1 + 4, (r.y1 + r.y2) / 2, Fit(p.DisplayName(), r.x2 - r.x1 - 6), current ? White() : Black(),
             kAlignLeft, kAlignMiddle);
        int weakest = p.WeakestOperation();
        for (int op = 0; op < kOperationCount; ++op) {
            CellRect(row, op, &r);
            const TOperationFigures& f = p.operations[op];
            bool dark = true;
            if (f.exercises == 0) {
                FillArea(r.x1, r.y1, r.x2, r.y2, Grey());
            } else {
                const TScaleBand& band = BandOf(f.PercentRight());
                FillArea(r.x1, r.y1, r.x2, r.y2, Rgb(band.r, band.g, band.b));
                dark = band.darkText;
            }
            if (op == weakest) {
                screen->pen = Black();
                for (int k = 0; k < 3; ++k) screen->FrameRect(r.x1 + k, r.y1 + k, r.x2 - k, r.y2 - k);
            }
            Text((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2, Fit(CellText(f), r.x2 - r.x1 - 6), dark ? Black() : White(),
                 kAlignCenter, kAlignMiddle);
        }
    }

    // The legend: the four bands and the mark of the weakest operation.
    int ly = y2 - h + 2;
    int lx = x1 + 4;
    int swatch = std::max(cellWidth * 3 / 4, screen->TextWidth("90-100%") + 8);
    for (int i = 0; i < kBandCount; ++i) {
        const TScaleBand& b = kScaleBands[i];
        // A band ends one below the start of the next, and the last one at 100, so kScaleBands has
        // to be in ascending order. Bands starting at 50 and 75 would label the first 50-74%.
        int high = i + 1 < kBandCount ? kScaleBands[i + 1].lowest - 1 : 100;
        FillArea(lx, ly, lx + swatch, y2 - 1, Rgb(b.r, b.g, b.b));
        Text(lx + swatch / 2, (ly + y2) / 2, std::to_string(b.lowest) + "-" + std::to_string(high) + "%",
             b.darkText ? Black() : White(), kAlignCenter, kAlignMiddle);
        lx += swatch + 4;
    }
    lx += 8;
    FillArea(lx, ly, lx + swatch, y2 - 1, White());
    screen->pen = Black();
    for (int k = 0; k < 3; ++k) screen->FrameRect(lx + k, ly + k, lx + swatch - k, y2 - 1 - k);
    Text(lx + swatch + 6, (ly + y2) / 2, Fit(GetText(9, kTextWeakest), x2 - lx - swatch - 8), Black(), kAlignLeft,
         kAlignMiddle);
    screen->MarkChanged(x1, y1, x2, y2);
}

// Clamps the row, scrolls just far enough to show it, then redraws the table and the chart, which
// reads the same index. An empty class or an unchanged row costs no redraw.
void TClassTable::Choose(int row) {
    int count = static_cast<int>(figures->pupils.size());
    if (count == 0) return;
    row = std::max(0, std::min(row, count - 1));
    if (row == *chosen) return;
    *chosen = row;
    if (row < top) top = row;
    // With 8 visible rows, choosing row 12 sets top to 5, so rows 5 to 12 show.
    if (row >= top + VisibleRows()) top = row - VisibleRows() + 1;
    Redraw();
    if (chart) chart->Redraw();
}

void TClassTable::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    if ((state & Focused) && (e->keyFlags & (kKeyDown | kKeyRepeat))) {
        int moved = -1;
        switch (e->keyCode) {
        case SDLK_DOWN: moved = *chosen + 1; break;
        case SDLK_UP: moved = *chosen - 1; break;
        case SDLK_PAGEDOWN: moved = *chosen + VisibleRows(); break;
        case SDLK_PAGEUP: moved = *chosen - VisibleRows(); break;
        case SDLK_HOME: moved = 0; break;
        case SDLK_END: moved = static_cast<int>(figures->pupils.size()) - 1; break;
        default: break;
        }
        // -1 stands for no movement key, but Up and Page Up can also reach below 0 from the first
        // rows; they are let through by key code, so that Choose clamps to 0 and the key is
        // consumed.
        if (moved >= 0 || e->keyCode == SDLK_UP || e->keyCode == SDLK_PAGEUP) {
            Choose(moved);
            ClearKeyPart(e);
        }
    }
    if ((e->mouseFlags & kMouseLeftPressed) && Contains(e->mouseX, e->mouseY)) {
        int h = RowHeight();
        // The header takes the first row height, hence the -1: with y1 = 100, h = 20 and top = 3,
        // a click at y = 145 gives 3 + 2 - 1 = 4. Header and legend clicks are excluded below; a
        // click under a short list picks the last pupil, as Choose clamps.
        int row = top + (e->mouseY - y1) / h - 1;
        if (e->mouseY >= y1 + h && row < top + VisibleRows()) Choose(row);
    }
}

// ---------------------------------------------------------------- chart

TWeekChart::TWeekChart(int ax1, int ay1, int ax2, int ay2, const TClassFigures* f, const int* c)
    : TView(ax1, ay1, ax2, ay2, 0), figures(f), chosen(c) {
    // Takes no focus, so the keys stay with the table.
    state &= ~Selectable;
}

TRect TWeekChart::PlotArea() const {
    UseFont();
    int h = screen->LineSkip();
    int legendWidth = 0;
    for (int op = 0; op < kOperationCount; ++op)
        legendWidth = std::max(legendWidth, screen->TextWidth(GetText(9, 52 + op)) + 40);
    TRect r;
    // The 40 pixels added to the widest name hold what Draw puts before it: a gap of 16 and a line
    // sample of 24. The left margin fits the widest percentage label, and two text lines stay free
    // above and below.
    SetRect(&r, x1 + screen->TextWidth("100%") + 10, y1 + 2 * h + 4, x2 - legendWidth - 10, y2 - 2 * h - 4);
    return r;
}

void TWeekChart::Draw() {
    if (!UseFont()) return;
    FillArea(x1, y1, x2, y2, White());
    int h = screen->LineSkip();
    if (figures->pupils.empty() || *chosen < 0 || *chosen >= static_cast<int>(figures->pupils.size())) return;
    const TPupilFigures& p = figures->pupils[*chosen];
    Text(x1 + 4, y1 + 2, Fit(std::string(GetText(9, kTextChartTitle)) + " " + p.DisplayName(), x2 - x1 - 8), Black(),
         kAlignLeft, kAlignTop);
    TRect a = PlotArea();
    // Axes, the 0, 50 and 100 % lines, and their labels.
    Text(x1 + 4, a.y1 - 4, GetText(9, kTextAxisPercent), Black(), kAlignLeft, kAlignBottom);
    for (int pct : {0, 50, 100}) {
        int y = a.y2 - (a.y2 - a.y1) * pct / 100;
        FillArea(a.x1, y, a.x2, y, pct == 0 ? Black() : Grey());
        Text(a.x1 - 4, y, std::to_string(pct) + "%", Black(), kAlignRight, kAlignMiddle);
    }
    FillArea(a.x1, a.y1, a.x1, a.y2, Black());
    Text((a.x1 + a.x2) / 2, y2 - 2, GetText(9, kTextAxisWeeks), Black(), kAlignCenter, kAlignBottom);

    int weeks = static_cast<int>(p.weeks.size());
    if (weeks == 0) {
        Text((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2, GetText(9, kTextNoExercises), Black(), kAlignCenter, kAlignMiddle);
    } else {
        int labelWidth = screen->TextWidth("00/00") + 8;
        // Half a label at each end, so the first and last date, centred on their points, stay
        // inside the plot.
        int margin = labelWidth / 2 + 2;
        // A single week is centred, which also avoids dividing by weeks - 1 = 0.
        auto X = [&](int i) {
            return weeks == 1 ? (a.x1 + a.x2) / 2 : a.x1 + margin + (a.x2 - a.x1 - 2 * margin) * i / (weeks - 1);
        };
        auto Y = [&](int pct) { return a.y2 - (a.y2 - a.y1) * pct / 100; };
        // Labels of the weeks, as many as fit side by side.
        int room = std::max(1, (a.x2 - a.x1) / labelWidth);
        // Rounded up: 25 weeks with room for 10 labels give (25 + 9) / 10 = 3, so every third week
        // is labelled.
        int every = (weeks + room - 1) / room;
        for (int i = 0; i < weeks; i += every)
            Text(X(i), a.y2 + 3, ShortDay(p.weeks[i].monday), Black(), kAlignCenter, kAlignTop);
        for (int op = 0; op < kOperationCount; ++op) {
            const TSeriesStyle& s = kSeriesStyles[op];
            uint32_t colour = Rgb(s.r, s.g, s.b);
            int dodge = (op - kOperationCount / 2) * 3;   // equal points stay apart
            int lastX = -1, lastY = -1;
            for (int i = 0; i < weeks; ++i) {
                int pct = p.weeks[i].PercentRight(op);
                if (pct < 0) {
                    lastX = -1;   // a week without this operation breaks its line
                    continue;
                }
                int x = X(i) + dodge, y = Y(pct);
                if (lastX >= 0) {
                    screen->pen = colour;
                    screen->Line(lastX, lastY, x, y);
                    screen->Line(lastX, lastY + 1, x, y + 1);
                }
                lastX = x;
                lastY = y;
            }
            // The markers come after all line segments of this operation, so none of those runs
            // across a marker; a later operation may still draw over both.
            for (int i = 0; i < weeks; ++i) {
                int pct = p.weeks[i].PercentRight(op);
                if (pct >= 0) Marker(s.marker, X(i) + dodge, Y(pct), 4, colour);
            }
        }
    }

    // The legend: marker, line and name of each operation.
    int lx = a.x2 + 16, ly = a.y1;
    for (int op = 0; op < kOperationCount; ++op) {
        const TSeriesStyle& s = kSeriesStyles[op];
        uint32_t colour = Rgb(s.r, s.g, s.b);
        int cy = ly + h / 2;
        FillArea(lx, cy, lx + 18, cy + 1, colour);
        Marker(s.marker, lx + 9, cy, 4, colour);
        Text(lx + 24, cy, Fit(GetText(9, kTextFirstOperation + op), x2 - lx - 26), Black(), kAlignLeft, kAlignMiddle);
        ly += h + 2;
    }
    screen->MarkChanged(x1, y1, x2, y2);
}

// ---------------------------------------------------------------- dialog

TClassOverviewDialog::TClassOverviewDialog(int32_t recordSize) : TDialog(0, 0, 10, 10, 0) {
    auto S = ScaleToScreen;
    x1 = S(8);
    y1 = S(8);
    x2 = S(632);
    y2 = S(472);
    PlaceCloseButton();
    {
        // The figures must be complete before the views are created, and the store is gone by the
        // end of the block, before the dialog is shown.
        TDataFile store(recordSize);
        figures.Compute(store);
    }
    TRect q;
    std::string title = GetText(9, kTextTitle);
    if (figures.journal == TJournalState::Damaged) title += " - " + std::string(GetText(9, kTextDamaged));
    if (figures.journal == TJournalState::Foreign) title += " - " + std::string(GetText(9, kTextUnreadable));
    RelativeRect(&q, S(16), S(6), -S(40), S(30));
    Insert(new TStaticText(q.x1, q.y1, q.x2, q.y2, title.c_str(), 0));
    RelativeRect(&q, S(12), S(34), -S(12), S(246));
    // Both views keep these addresses, so figures and chosen must live as long as they do.
    table = new TClassTable(q.x1, q.y1, q.x2, q.y2, &figures, &chosen);
    Insert(table);
    RelativeRect(&q, S(12), S(252), -S(12), -S(52));
    chart = new TWeekChart(q.x1, q.y1, q.x2, q.y2, &figures, &chosen);
    Insert(chart);
    // Without this link Choose would redraw the table alone and the chart would keep showing the
    // previous pupil.
    table->chart = chart;
    RelativeRect(&q, S(12), -S(46), S(300), -S(10));
    Insert(new TTextButton(q.x1, q.y1, q.x2, q.y2, GetText(9, kTextSpreadsheetButton), -1, kCmdExportClass, 3));
    RelativeRect(&q, -S(300), -S(46), -S(12), -S(10));
    Insert(new TTextButton(q.x1, q.y1, q.x2, q.y2, GetText(9, kTextPageButton), -1, kCmdPrintClass, 3));
    SelectControl(table);
}

void TClassOverviewDialog::Message(const std::string& text) {
    OpenChild(new TMessageDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(kTextPleaseNote), text.c_str(), 0));
}

// Called first with `replace` false; an existing file then leads to the question, and HandleEvent
// calls again with true if it is answered yes.
void TClassOverviewDialog::Export(bool page, const std::string& path, const std::string& bytes, bool replace) {
    std::string failure;
    switch (WriteExport(path.c_str(), bytes, replace, &failure)) {
    case TExportResult::Written:
        if (!page) Message(std::string(GetText(9, kTextSaved)) + " " + path);
        else if (OpenDocument(path.c_str())) Message(std::string(GetText(9, kTextPageOpened)) + " " + path);
        else Message(std::string(GetText(9, kTextPageNotOpened)) + " " + path);
        break;
    case TExportResult::Exists:
        // Copies are kept, as the caller's strings end before the question is answered, and the
        // bytes written later are those made for this request.
        pendingPage = page;
        pendingPath = path;
        pendingBytes = bytes;
        replaceAnswer = 0;
        replaceAsked = true;
        OpenChild(new TQueryDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(9, kTextReplace), &replaceAnswer,
                                   0));
        break;
    case TExportResult::Failed:
        Message(std::string(GetText(9, page ? kTextPageNotSaved : kTextNotSaved)) + " " + failure);
        break;
    }
}

void TClassOverviewDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    // The replace question has closed: the answer decides.
    if (replaceAsked && ownerContext && ownerContext->topDialog == this) {
        // Flag and strings are emptied before Export, which may set them again; passing the
        // members themselves would make it read from what it overwrites.
        replaceAsked = false;
        std::string path, bytes;
        path.swap(pendingPath);
        bytes.swap(pendingBytes);
        if (replaceAnswer == 1) Export(pendingPage, path, bytes, true);
    }
    if (e->command == kCmdExportClass || e->command == kCmdPrintClass) {
        bool page = e->command == kCmdPrintClass;
        e->command = 0;
        char day[16];
        time_t now = time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        strftime(day, sizeof day, "%Y-%m-%d", &local);
        // The day is the only part of the name that varies within one kind of export, so a second
        // one on the same day meets the first file and asks.
        std::string path = DocumentsFolder() + "dorva-class-" + day + (page ? ".html" : ".csv");
        Export(page, path, page ? ClassPage(figures) : ClassCsv(figures), false);
    }
}
