// The page viewer of help pages and reports: a file in a small subset of
// HTML (or plain text) laid out once, when the viewer is made, into runs
// (pieces of text in one style on one line) that Draw paints shifted by the
// scroll position.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/dstring.h"
#include "ui/group.h"

class TFont;
class TScrollBar;

// Option of THTMLViewer: the file is plain text, not HTML.
constexpr uint32_t PlainText = 0x20000;

// Run flags (dHTMLstring::flags).
constexpr uint32_t kRunLineBreak = 0x1;     // the line ends after this run
constexpr uint32_t kRunUnderline = 0x2;     // asked for; not drawn
constexpr uint32_t kRunBulletList = 0x4;
constexpr uint32_t kRunNumberList = 0x8;
constexpr uint32_t kRunListItem = 0x10;     // a bullet or number goes before it
constexpr uint32_t kRunWrapped = 0x20;      // cut by the word wrap
constexpr uint32_t kRunHeadingStart = 0x40;
constexpr uint32_t kRunHeadingEnd = 0x80;

// Alignments of a run.
constexpr int32_t kAlignRunLeft = 0;
constexpr int32_t kAlignRunCenter = 1;
constexpr int32_t kAlignRunRight = 2;
constexpr int32_t kAlignRunJustify = 3;

// One run: its text and where and how it is drawn. x and y are inside the
// text area before scrolling; y is the run's top.
class dHTMLstring : public dstring {
public:
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t align = kAlignRunLeft;
    TFont* font = nullptr;   // not owned; null: the face is missing, nothing drawn
    uint32_t color = 0;      // pixel value; 0 is black
    uint32_t flags = 0;
    int32_t indent = 0;      // pixels
    int32_t listNumber = 0;  // 0: a bullet
    int32_t line = 0;        // laid-out line it sits on, from 0

    explicit dHTMLstring(const char* text = nullptr) : dstring(text) {}
    // A run with the same style and another text.
    dHTMLstring* Copy(const char* text) const;
};

// A saved style of the parser.
class THTMLParams : public TElement {
public:
    std::string face;
    int32_t size = 16;
    int32_t align = kAlignRunLeft;
    uint32_t color = 0;
    int32_t listNumber = 0;
};

// A face at a size in design points as one page named it. The font itself
// comes from the application's font cache, so pages that share faces share
// fonts and a page opens nothing again.
class THTMLFont : public TElement {
public:
    TFont* font = nullptr;   // not owned; null when the file could not be opened
    std::string face;
    int32_t size = 0;
};

class THTMLViewer : public TGroup {
public:
    TList fonts;             // of THTMLFont
    TList styleStack;        // of THTMLParams, while parsing
    TStringList runs;        // of dHTMLstring, in page order
    TRect clipRect;          // the text area
    TRect frameRect;         // bounds without the scroll bar
    TScrollBar* scrollBar = nullptr;
    uint32_t background = 0;
    int32_t clipHeight = 0, clipWidth = 0;
    int32_t scrollY = 0;
    int32_t margin = 0;
    int32_t pageHeight = 0;  // laid-out height, margins included

    // Shows the file `path` (Latin-1); option PlainText.
    THTMLViewer(int x1, int y1, int x2, int y2, const char* path, uint32_t options);
    ~THTMLViewer() override;

    void Draw() override;
    void DrawFocusFrame() override;
    void HandleEvent(TEvent* e) override;

    // The font of `face` at `size` design points: the screen's default font
    // for an empty face; else fonts/<face>.ttf, the file name matched
    // ignoring case; null when there is no such file or it cannot be opened.
    TFont* GetFont(const std::string& face, int size);

    // The text as laid out, one string per line (the runs of a line joined
    // by blanks), for saving.
    void TextLines(TStringList& out) const;
    // The runs at least partly inside the band [top, top + height).
    std::pair<size_t, size_t> RunsInBand(int top, int height) const;

private:
    std::vector<dHTMLstring*> order;   // the runs of `runs`, by position
    int32_t tallestRun = 0;

    void LayOutPlainText(const TStringList& source);
    void ParseHtml(const TStringList& source, std::vector<dHTMLstring*>& parsed);
    void LayOutHtml(std::vector<dHTMLstring*>& parsed);
    uint32_t ParseColor(const std::string& value, bool* ok);
};
