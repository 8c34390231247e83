// Check boxes and radio buttons inside selector groups that lay them out,
// draw a sunken rounded frame with an optional title and move between them
// with the arrow keys. Values live in the screen's variables.
#pragma once
#include <string>
#include "ui/group.h"

class TSelectorItem : public TView {
public:
    std::string text;
    int32_t hotKey = 0;
    TRect markRect;         // box or diamond of the mark
    int32_t markSize = 0;
    void* valuePtr = nullptr;

    // hotKey -1: the letter after '~'. Option FitBounds sizes the mark to
    // the height.
    TSelectorItem(int x1, int y1, int x2, int y2, const char* text, int hotKey, void* valuePtr,
                  uint32_t options = 0);
    void Draw() override;
    void HandleEvent(TEvent* e) override;
    virtual void DrawMark(int x1, int y1, int x2, int y2, int thickness) {
        (void)x1, (void)y1, (void)x2, (void)y2, (void)thickness;
    }
    virtual bool IsChecked() { return false; }
    // The Pressed bit follows the value (the mark is drawn from the value).
    void ShowValue();
    // True when the item is the only one of its group (whose frame then
    // shows the focus).
    bool Alone() const;
    // Colour of the caption by state.
    uint32_t CaptionColor() const;
};

class TCheckBox : public TSelectorItem {
public:
    // valuePtr: one byte, 0 off, 1 on.
    TCheckBox(int x1, int y1, int x2, int y2, const char* text, int hotKey, uint8_t* valuePtr);
    void DrawFocusFrame() override;
    void Activate() override;   // toggles
    void DrawMark(int x1, int y1, int x2, int y2, int thickness) override;
    bool IsChecked() override;
};

class TRadioButton : public TSelectorItem {
public:
    int32_t index = 0;   // 1-based position in its group

    // valuePtr: the group's int32 choice.
    TRadioButton(int x1, int y1, int x2, int y2, const char* text, int hotKey, int index, int32_t* valuePtr);
    void DrawFocusFrame() override;
    void Activate() override;   // chooses
    void DrawMark(int x1, int y1, int x2, int y2, int thickness) override;
    bool IsChecked() override;
};

// One item description; chained by nesting NewItem calls in display order.
struct TSItem {
    std::string text;
    int32_t hotKey;
    TSItem* next;
};
TSItem* NewItem(const char* text, int hotKey, TSItem* next = nullptr);
// Frees a chain of descriptions.
void FreeItems(TSItem* items);

class TCustomSelector : public TGroup {
public:
    std::string title;       // empty: none
    void* valuePtr = nullptr;
    int32_t titleHeight = 0;
    TSItem* pendingItems = nullptr;   // owned until Open makes them controls

    // Takes the chain of items; an empty title counts as none.
    TCustomSelector(int x1, int y1, int x2, int y2, const char* title, uint32_t options, void* valuePtr,
                    TSItem* items);
    ~TCustomSelector() override;
    void Draw() override;
    void DrawFocusFrame() override;
    void SetState(uint32_t mask, bool on) override;
    void HandleEvent(TEvent* e) override;
    void Open() override;   // lays out the items (once)
    virtual void AddItem(int x1, int y1, int x2, int y2, TSItem* entry) {
        (void)x1, (void)y1, (void)x2, (void)y2, (void)entry;
    }
};

class TCheckBoxes : public TCustomSelector {
public:
    // valuePtr: one byte per box, in order.
    TCheckBoxes(int x1, int y1, int x2, int y2, const char* title, uint32_t options, uint8_t* valuePtr,
                TSItem* items);
    void AddItem(int x1, int y1, int x2, int y2, TSItem* entry) override;
};

class TRadioButtons : public TCustomSelector {
public:
    // valuePtr: the 1-based index of the chosen button.
    TRadioButtons(int x1, int y1, int x2, int y2, const char* title, uint32_t options, int32_t* valuePtr,
                  TSItem* items);
    void AddItem(int x1, int y1, int x2, int y2, TSItem* entry) override;
    void FocusPrevious() override;   // also chooses
    void FocusNext() override;
};

// Enables or disables the item at a 1-based position; a disabled current
// item hands `current` to the first item.
void EnableItem(TCustomSelector* selector, int position, bool on);
