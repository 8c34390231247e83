// A list of strings with a vertical scroll bar; the current row (1-based,
// 0 = none) lives in the screen's variable. The file list box lists a
// folder and copies the current name into the screen's buffer.
#pragma once
#include "ui/group.h"

class TScrollBar;
class TFileList;

class TListBox : public TGroup {
public:
    TScrollBar* scrollBar = nullptr;   // child
    TStringList* list = nullptr;       // not owned
    int32_t* currentPtr = nullptr;
    TRect textArea;
    int32_t visibleRows = 0;
    int32_t rowHeight = 0;
    int32_t top = 0;                   // rows scrolled off the top

    TListBox(int x1, int y1, int x2, int y2, uint32_t options, int32_t* currentPtr, TStringList* list);
    void Draw() override;
    void DrawFocusFrame() override;    // one pixel outside the bounds
    void Activate() override;          // posts command 10
    void HandleEvent(TEvent* e) override;
    virtual void SetCurrent(int i);
    virtual void MoveUp(int n);
    virtual void MoveDown(int n);
    virtual void SelectionChanged(TEvent* e) { (void)e; }

    int Count() const;
    int Current() const { return *currentPtr; }
    // Sets the scroll range from the list count: whoever changes the list's
    // entries after the box is made calls it (drawing only reads).
    void UpdateRange();
    // Keeps the current row within the list and in view.
    void ClampAndScroll();

private:
    int32_t ownIndex = 0;   // used when no current pointer is given
};

class TFileListBox : public TListBox {
public:
    int32_t ownCurrent = 0;
    char* nameBuffer = nullptr;        // the screen's buffer
    size_t nameSize = 0;               // its size in bytes (0: unknown)
    TFileList* files = nullptr;        // owned

    // Scans `folder`; the entry named in `nameBuffer` (any case) becomes
    // current, else none and the buffer is emptied. `nameSize` bounds every
    // copy into the buffer (names are cut to fit).
    TFileListBox(int x1, int y1, int x2, int y2, uint32_t options, char* nameBuffer, size_t nameSize,
                 const char* folder, const char* extension, int scanFlags);
    ~TFileListBox() override;
    void SetCurrent(int i) override;   // also copies the name

private:
    void CopyName();
};
