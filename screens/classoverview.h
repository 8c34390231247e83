// The teacher's class overview in the results archive: a table of pupils by
// operation (share right at the first try and number of exercises, on a
// colour scale that does not rest on red and green), the chosen pupil's
// weekly chart, and the spreadsheet and printable page made from them.
// The figures are read from the journal once, when the dialog opens.
#pragma once
#include <cstdint>
#include <string>

#include "game/model/classfigures.h"
#include "game/model/classstyle.h"
#include "ui/dialog.h"

class TClassTable : public TView {
public:
    const TClassFigures* figures;
    int* chosen;              // row of the chosen pupil (the dialog's)
    int top = 0;              // first row shown
    TView* chart = nullptr;   // redrawn when the chosen pupil changes

    TClassTable(int x1, int y1, int x2, int y2, const TClassFigures* figures, int* chosen);
    void Draw() override;
    void HandleEvent(TEvent* e) override;

    // What a cell shows: "67% (3)", or "-" without exercises.
    static std::string CellText(const TOperationFigures& f);
    int RowHeight() const;
    int VisibleRows() const;
    // Screen rectangle of a cell (column -1: the name); false when the row
    // is not shown.
    bool CellRect(int row, int column, TRect* out) const;

private:
    void Choose(int row);
};

class TWeekChart : public TView {
public:
    const TClassFigures* figures;
    const int* chosen;

    TWeekChart(int x1, int y1, int x2, int y2, const TClassFigures* figures, const int* chosen);
    void Draw() override;
    bool CanFocus() override { return false; }
    // The plot area inside the axes.
    TRect PlotArea() const;
};

class TClassOverviewDialog : public TDialog {
public:
    TClassFigures figures;     // computed once
    int chosen = 0;
    TClassTable* table = nullptr;
    TWeekChart* chart = nullptr;
    uint8_t replaceAnswer = 0;
    bool replaceAsked = false;
    bool pendingPage = false;  // the export that waits for the replace answer
    std::string pendingPath;
    std::string pendingBytes;

    // Reads the user data store of `recordSize` and its journal.
    explicit TClassOverviewDialog(int32_t recordSize);
    void HandleEvent(TEvent* e) override;

private:
    // The spreadsheet, or the page (then opened in the browser).
    void Export(bool page, const std::string& path, const std::string& bytes, bool replace);
    void Message(const std::string& text);
};
