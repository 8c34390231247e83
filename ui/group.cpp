/*
 * Keeps a list of child views, owns them, and passes drawing, state, events and focus on to them.
 * A view enters by Insert and leaves by Remove, which hands it back, or Delete, which destroys it.
 * `current` is the child with the focus; MoveFocus and Remove keep it in step with that child's
 * Focused bit. TLoan moves a view to another group for a while and returns it.
 */
#include "ui/group.h"

#include "core/event.h"

TGroup::TGroup(int ax1, int ay1, int ax2, int ay2, uint32_t opts) : TView(ax1, ay1, ax2, ay2, opts) {
    children = new TViewList();
    children->group = this;
}

TGroup::~TGroup() {
    // Unlink each child before destroying it, so that its own destructor
    // finds it already out of the list.
    current = nullptr;
    while (TElement* e = children->first) {
        children->Unlink(e);
        e->owner = nullptr;
        delete e;
    }
    delete children;
}

TView* TGroup::FirstChild() const { return static_cast<TView*>(children->first); }
TView* TGroup::LastChild() const { return static_cast<TView*>(children->last); }

void TGroup::Insert(TView* view) {
    if (view) children->Append(view);
}

void TGroup::Delete(TView* view) {
    if (Remove(view)) delete view;
}

// Afterwards the caller owns the view. False means it was null or not a child here, and nothing
// has changed.
bool TGroup::Remove(TView* view) {
    if (!view || view->owner != children || children->IndexOf(view) < 0) return false;
    if (current == view) {
        current = nullptr;
        // Clears the bit directly, without SetState, so the leaving view is not redrawn.
        view->state &= ~Focused;
    }
    children->Unlink(view);
    view->owner = nullptr;
    return true;
}

void TGroup::SelectControl(TView* view) {
    if (!view || view == current || view->Group() != this) return;
    view->Select();
}

// Negative values count from the right or bottom edge. Zero means the near edge for the first
// corner but the far edge for the second, so 0, 0, 0, 0 is the whole group.
void TGroup::RelativeRect(TRect* out, int ax1, int ay1, int ax2, int ay2) const {
    out->x1 = ax1 < 0 ? x2 + ax1 : x1 + ax1;
    out->y1 = ay1 < 0 ? y2 + ay1 : y1 + ay1;
    out->x2 = ax2 <= 0 ? x2 + ax2 : x1 + ax2;
    out->y2 = ay2 <= 0 ? y2 + ay2 : y1 + ay2;
}

void TGroup::Redraw() {
    if (DrawingLockCount() > 0 || !(state & Visible)) return;
    TView::Redraw();
    for (TView* v = FirstChild(); v; v = Next(v)) v->Redraw();
}

void TGroup::SetState(uint32_t mask, bool on) {
    // The lock holds back the children's own repainting, so one Redraw at the end does it all. A
    // group nested in another leaves that to the outermost.
    LockDrawing();
    if (on) state |= mask;
    else state &= ~mask;
    for (TView* v = FirstChild(); v; v = Next(v)) v->SetState(mask, on);
    UnlockDrawing();
    if (DrawingLockCount() == 0) Redraw();
}

void TGroup::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    TView* cur = current;
    if (cur) cur->HandleEvent(e);
    for (TView* v = FirstChild(); v;) {
        // The next child is fetched first, because v may leave the list while handling the event.
        TView* n = Next(v);
        if (v->Has(Visible | Active | Enabled) && !(v->state & Focused)) v->HandleEvent(e);
        v = n;
    }
}

void TGroup::Open() {
    for (TView* v = FirstChild(); v; v = Next(v)) v->Open();
}

void TGroup::Close() {
    for (TView* v = FirstChild(); v; v = Next(v)) v->Close();
}

void TGroup::Idle() {
    for (TView* v = FirstChild(); v; v = Next(v)) v->Idle();
}

// The focus moves from the current child to `to`.
static void MoveFocus(TGroup* g, TView* to) {
    TView* old = g->current;
    // `current` changes before the state bits, so code run by SetState already sees the new child.
    g->current = to;
    if (old) old->SetState(Focused, false);
    to->SetState(Focused, true);
}

void TGroup::FocusNext() {
    if (current) {
        for (TView* v = Next(current); v; v = Next(v)) {
            if (v->CanFocus()) {
                MoveFocus(this, v);
                return;
            }
        }
        if (!(state & WrapFocus)) return;
    }
    // After a wrap, or with no current child, just the first child is tried; if it cannot take the
    // focus, nothing moves.
    TView* f = FirstChild();
    if (f && f != current && f->CanFocus()) MoveFocus(this, f);
}

void TGroup::FocusPrevious() {
    if (current) {
        for (TView* v = Prev(current); v; v = Prev(v)) {
            if (v->CanFocus()) {
                MoveFocus(this, v);
                return;
            }
        }
        if (!(state & WrapFocus)) return;
    }
    TView* l = LastChild();
    if (l && l != current && l->CanFocus()) MoveFocus(this, l);
}

void TLoan::Lend(TView* v, TGroup* to) {
    // An earlier loan ends first, even when the new arguments are null.
    GiveBack();
    if (!v || !to) return;
    home = v->Group();
    if (home) home->Remove(v);
    to->Insert(v);
    view = v;
    borrower = to;
}

// Looks the view up by its address in the borrower's list, so one that has left it is not touched.
// The borrower must still exist.
bool TLoan::Out() const { return view && borrower && borrower->children->IndexOf(view) >= 0; }

void TLoan::GiveBack() {
    if (Out()) {
        borrower->Remove(view);
        // Insert appends, so the view comes back as the last child of its home, not at its old
        // place. Without a home it is left in no group.
        if (home) home->Insert(view);
    }
    view = nullptr;
    home = nullptr;
    borrower = nullptr;
}

