/*
 * Lets the user tick boxes or choose one of several buttons, storing the result in variables the
 * caller supplies. A group holds a chain of descriptions until Open lays them out and calls
 * AddItem to turn each into a child view. Clicks, hot keys, Return and Space end in Activate,
 * which writes the variable; the Pressed bits merely follow it. Up and Down travel as commands
 * that move the current item, and for radio buttons the move also chooses.
 */
#include "ui/selector.h"

#include <cstdlib>
#include <utility>

#include "core/display.h"
#include "core/event.h"
#include "ui/theme.h"
#include "ui/uicommands.h"

TSelectorItem::TSelectorItem(int ax1, int ay1, int ax2, int ay2, const char* t, int hk, void* value,
                             uint32_t opts)
    : TView(ax1, ay1, ax2, ay2, opts), text(t ? t : ""), hotKey(hk), valuePtr(value) {
    kind = kKindSelectorItem;
    state &= ~Outlined;
    if (hotKey == -1) hotKey = HotKeyOf(text.c_str());
    int s = (options & FitBounds) ? (y2 - y1) - 4 : screenWidth / 48 + 2;
    int top = (y1 + y2) / 2 - s / 2;
    if (s & 1) ++s;
    markSize = s;
    SetRect(&markRect, x1 + s, top, x1 + 2 * s, top + s);
}


bool TSelectorItem::Alone() const {
    TGroup* g = Group();
    return g && g->ChildCount() == 1;
}

uint32_t TSelectorItem::CaptionColor() const {
    if (state & Enabled) return RolePixel(kRoleCaption);
    return RolePixel((state & Active) ? kRoleFaceOff : kRoleFace);
}

void TSelectorItem::Draw() {
    if (!screen) return;
    FillArea(x1, y1, x2, y2, FaceColor());
    DrawMark(markRect.x1, markRect.y1, markRect.x2, markRect.y2, screenWidth / 320);
    if (!UseFont()) return;
    screen->pen = CaptionColor();
    screen->hAlign = kAlignLeft;
    screen->vAlign = kAlignMiddle;
    DrawCaption(this, markRect.x2 + markSize, (markRect.y1 + markRect.y2) / 2, text.c_str());
}

void TSelectorItem::ShowValue() {
    if (IsChecked())
        state |= Pressed;
    else
        state &= ~Pressed;
}

// Every item of `g` shows its value.
static void ShowValues(TGroup* g) {
    if (!g) return;
    for (TView* v = g->FirstChild(); v; v = TGroup::Next(v))
        if (auto* item = dynamic_cast<TSelectorItem*>(v)) item->ShowValue();
}

void TSelectorItem::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    if ((state & Hover) && (state & Enabled) && (e->mouseFlags & kMouseLeftPressed)) Activate();
    // An event with just the repeat flag stops here, so holding Space does not keep toggling a
    // box.
    if (!(e->keyFlags & kKeyDown)) return;
    bool pick = MatchesHotKey(e, hotKey) || ((state & Focused) && (e->keyCode == SDLK_RETURN || e->keyCode == SDLK_SPACE));
    if (!pick || !CanFocus()) return;
    // A hot key can arrive while another group has the focus, so the parent selects this group
    // first, then the item is selected and activated.
    if (TGroup* g = Group()) {
        if (TGroup* d = g->Group()) d->SelectControl(g);
    }
    Select();
    Activate();
}

TCheckBox::TCheckBox(int ax1, int ay1, int ax2, int ay2, const char* t, int hk, uint8_t* value)
    : TSelectorItem(ax1, ay1, ax2, ay2, t, hk, value) {
    kind = kKindCheckBox;
}

bool TCheckBox::IsChecked() { return valuePtr && *static_cast<uint8_t*>(valuePtr) != 0; }

void TCheckBox::Activate() {
    state &= ~Hover;
    if (!valuePtr) return;
    // The value, not a possibly stale Pressed bit, tells what to toggle.
    uint8_t v = IsChecked() ? 0 : 1;
    *static_cast<uint8_t*>(valuePtr) = v;
    SetState(Pressed, v != 0);
}

void TCheckBox::DrawMark(int ax1, int ay1, int ax2, int ay2, int t) {
    Theme().CheckMark(ax1, ay1, ax2, ay2, t, IsChecked(), state);
}

void TCheckBox::DrawFocusFrame() {
    if (Alone()) return;
    const TRect& m = markRect;
    Theme().FocusOutline(m.x1 - 1, m.y1 - 1, m.x2 + 1, m.y2 + 1, (state & Rounded) ? ScaleToScreen(10) : 0);
}

TRadioButton::TRadioButton(int ax1, int ay1, int ax2, int ay2, const char* t, int hk, int idx, int32_t* value)
    : TSelectorItem(ax1, ay1, ax2, ay2, t, hk, value), index(idx) {
    kind = kKindRadioButton;
}

// A shared value of 0 matches no button, since AddItem numbers them from 1.
bool TRadioButton::IsChecked() { return valuePtr && *static_cast<int32_t*>(valuePtr) == index; }

void TRadioButton::Activate() {
    state &= ~Hover;
    if (!valuePtr || IsChecked()) return;
    TGroup* g = Group();
    if (g) g->SetState(Pressed, false);
    *static_cast<int32_t*>(valuePtr) = index;
    // The buttons share one variable, so the siblings re-read it too and just the matching one
    // ends up Pressed.
    if (g)
        ShowValues(g);
    else
        ShowValue();
    // The previously chosen button must lose its mark, so redrawing this one would not be enough.
    if (g) g->Redraw();
    Redraw();
}

void TRadioButton::DrawMark(int ax1, int ay1, int ax2, int ay2, int t) {
    Theme().RadioMark(ax1, ay1, ax2, ay2, t, IsChecked(), state);
}

void TRadioButton::DrawFocusFrame() {
    if (Alone()) return;
    Theme().RadioFocus(markRect);
}

TSItem* NewItem(const char* text, int hotKey, TSItem* next) {
    return new TSItem{text ? text : "", hotKey, next};
}

void FreeItems(TSItem* items) {
    while (items) {
        TSItem* n = items->next;
        delete items;
        items = n;
    }
}

TCustomSelector::TCustomSelector(int ax1, int ay1, int ax2, int ay2, const char* t, uint32_t opts, void* value,
                                 TSItem* items)
    : TGroup(ax1, ay1, ax2, ay2, opts), valuePtr(value), pendingItems(items) {
    kind = kKindCheckBoxes;
    state |= Sunken | Rounded;
    if (t) title = t;
}

TCustomSelector::~TCustomSelector() {
    // Frees what Open never turned into controls; after Open the chain is empty.
    FreeItems(pendingItems);
}

void TCustomSelector::Draw() {
    TView::Draw();
    if (title.empty() || !UseFont()) return;
    screen->pen = RolePixel(kRoleCaption);
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    DrawCaption(this, (x1 + x2) / 2, y1 + titleHeight, title.c_str());
}

void TCustomSelector::DrawFocusFrame() {
    const int in = Theme().GroupFocusInset();
    Theme().FocusOutline(x1 + in, y1 + in, x2 - in, y2 - in, (state & Rounded) ? ScaleToScreen(10) : 0);
}

void TCustomSelector::SetState(uint32_t mask, bool on) {
    // Giving focus marks just the current item instead of going through TGroup::SetState. Combined
    // masks and losing focus take the base path.
    if (mask == Focused && on) {
        TView::SetState(Focused, true);
        if (current) current->SetState(Focused, true);
        return;
    }
    TGroup::SetState(mask, on);
}

void TCustomSelector::Open() {
    if (state & Opened) return;
    state |= Opened;
    TGroup::Open();
    int n = 0;
    for (TSItem* i = pendingItems; i; i = i->next) ++n;
    int H = y2 - y1;
    // The title takes one slot of n + 2. With height 100 and three items, the title sits at 20 and
    // the item centres at 40, 60 and 80; untitled, there are n + 1 slots and the centres are 25,
    // 50 and 75.
    if (!title.empty()) titleHeight = H / (n + 2);
    int m = screenWidth / 80;
    int i = 0;
    while (TSItem* entry = pendingItems) {
        // Each entry is unlinked before it is handed over, so FreeItems below deletes just that
        // one. AddItem must therefore copy what it needs and not keep the pointer.
        pendingItems = entry->next;
        entry->next = nullptr;
        int centre = !title.empty() ? y1 + H * (i + 2) / (n + 2) : y1 + H * (i + 1) / (n + 1);
        AddItem(x1 + m + 1, centre - m - 2, x2 - m - 1, centre + m + 2, entry);
        FreeItems(entry);
        ++i;
    }
    // Check boxes, or radio buttons whose variable matches none, start with the first item
    // current; this does not choose it.
    if (!current && FirstChild()) {
        current = FirstChild();
        if (state & Focused) current->state |= Focused;
    }
    ShowValues(this);
}

void TCustomSelector::HandleEvent(TEvent* e) {
    TGroup::HandleEvent(e);
    // A group inside another reacts just while focused; one without a parent does so whenever it
    // has items.
    if ((Group() && !(state & Focused)) || !FirstChild()) return;
    if (e->keyFlags & (kKeyDown | kKeyRepeat)) {
        // The keys just post a command; the move happens below when that command arrives as an
        // event.
        if (e->keyCode == SDLK_UP) PostCommand(kCmdSelectorUp);
        else if (e->keyCode == SDLK_DOWN) PostCommand(kCmdSelectorDown);
    }
    if (e->command == kCmdSelectorUp) FocusPrevious();
    else if (e->command == kCmdSelectorDown) FocusNext();
}

// A new item becomes current (inheriting the group's focus).
static void MakeCurrent(TGroup* g, TView* item) {
    if (g->current) g->current->state &= ~Focused;
    g->current = item;
    if (g->state & Focused) item->state |= Focused;
}

TCheckBoxes::TCheckBoxes(int ax1, int ay1, int ax2, int ay2, const char* t, uint32_t opts, uint8_t* value,
                         TSItem* items)
    : TCustomSelector(ax1, ay1, ax2, ay2, t, opts, value, items) {
    kind = kKindCheckBoxes;
}

void TCheckBoxes::AddItem(int ax1, int ay1, int ax2, int ay2, TSItem* entry) {
    uint8_t* bytes = static_cast<uint8_t*>(valuePtr);
    // ChildCount is read before Insert runs, so the first box gets byte 0, the second byte 1.
    Insert(new TCheckBox(ax1, ay1, ax2, ay2, entry->text.c_str(), entry->hotKey, bytes ? bytes + ChildCount() : nullptr));
}

TRadioButtons::TRadioButtons(int ax1, int ay1, int ax2, int ay2, const char* t, uint32_t opts, int32_t* value,
                             TSItem* items)
    : TCustomSelector(ax1, ay1, ax2, ay2, t, opts, value, items) {
    kind = kKindRadioButtons;
}

void TRadioButtons::AddItem(int ax1, int ay1, int ax2, int ay2, TSItem* entry) {
    int32_t* value = static_cast<int32_t*>(valuePtr);
    int idx = ChildCount() + 1;
    TRadioButton* b = new TRadioButton(ax1, ay1, ax2, ay2, entry->text.c_str(), entry->hotKey, idx, value);
    Insert(b);
    // The chosen button becomes current, so the arrow keys start from it.
    if (value && *value == idx) MakeCurrent(this, b);
}

void TRadioButtons::FocusPrevious() {
    TView* old = current;
    TCustomSelector::FocusPrevious();
    // Activates only after a real move, so a variable that matches no button is not set by a key
    // that leads nowhere.
    if (current && current != old) current->Activate();
}

void TRadioButtons::FocusNext() {
    TView* old = current;
    TCustomSelector::FocusNext();
    if (current && current != old) current->Activate();
}

void EnableItem(TCustomSelector* selector, int position, bool on) {
    if (!selector) return;
    // Items become children in Open, so an earlier call finds none of them.
    TView* item = static_cast<TView*>(selector->children->At(position - 1));
    if (!item) return;
    item->SetState(Enabled, on);
    // The variable is left as it was, so a disabled button can remain the chosen one.
    if (!on && selector->current == item) selector->current = selector->FirstChild();
}
