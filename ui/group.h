// A view that owns child views, routes events to them and moves the focus.
#pragma once
#include "ui/view.h"

class TGroup;

// The children list of a group knows its group.
class TViewList : public TList {
public:
    TGroup* group = nullptr;
};

class TGroup : public TView {
public:
    TViewList* children = nullptr;   // owned
    TView* current = nullptr;        // the focused child or null

    TGroup(int x1, int y1, int x2, int y2, uint32_t options);
    ~TGroup() override;              // destroys every child

    void Redraw() override;
    void SetState(uint32_t mask, bool on) override;
    void HandleEvent(TEvent* e) override;
    void Open() override;
    void Close() override;
    void Idle() override;
    virtual void FocusPrevious();
    virtual void FocusNext();

    // Appends the view; the group owns it from now on.
    void Insert(TView* view);
    // Unlinks and destroys a child (clearing `current` when it was that).
    void Delete(TView* view);
    // Takes a child out without destroying it (clearing `current` and its
    // focus mark when it was that): the caller owns it from then on. A
    // screen lends its controls to another group's focus order this way.
    // False when the view is not a child of this group.
    bool Remove(TView* view);
    void SelectControl(TView* view);
    // Offsets to screen coordinates: x1 < 0 and x2 <= 0 count from the
    // group's right edge, y1 < 0 and y2 <= 0 from its bottom edge.
    void RelativeRect(TRect* out, int x1, int y1, int x2, int y2) const;
    TView* FirstChild() const;
    TView* LastChild() const;
    static TView* Next(TView* v) { return static_cast<TView*>(v->next); }
    static TView* Prev(TView* v) { return static_cast<TView*>(v->prev); }
    int ChildCount() const { return children->count; }
};

// A control lent by its group (or by nobody) to another group, for example
// into another dialog's focus order, and given back. Giving back touches
// the control only while the borrower still holds it, so a control that was
// destroyed in the meantime (and so left the borrower) is never read again.
class TLoan {
public:
    TView* view = nullptr;
    TGroup* home = nullptr;       // the group it came from, or null
    TGroup* borrower = nullptr;

    // Gives back what is lent, then takes `v` out of its group into
    // `to` (appended). A null view lends nothing.
    void Lend(TView* v, TGroup* to);
    // Back to its home group (appended), or to nobody.
    void GiveBack();
    bool Out() const;   // the borrower holds it
};

