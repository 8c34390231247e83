// The settings dialogs on an offscreen screen, stacked on a stand-in for the
// main menu dialog in a menu context, with the project's texts and the
// default settings; synthetic keys and clicks go through the context as the
// loop would deliver them.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/uicommands.h"
#include "core/display.h"
#include "game/model/usersettings.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/menucontext.h"
#include "ui/menuline.h"
#include "ui/projectstrings.h"
#include "ui/scrollbar.h"
#include "ui/selector.h"
#include "ui/statictext.h"
#include "ui/stddialogs.h"
#include "ui/support.h"

namespace settingstest {

using namespace uitest;

// The hot key of any control that has one (0 otherwise).
inline int HotKeyOfView(const TView* v) {
    switch (v->kind) {
    case kKindButton:
    case kKindCloseButton:
    case kKindTextButton:
    case kKindImageButton:
        return static_cast<const TButton*>(v)->hotKey;
    case kKindLabel:
        return static_cast<const TLabel*>(v)->hotKey;
    case kKindMenuLine:
        return static_cast<const TMenuLine*>(v)->hotKey;
    case kKindSelectorItem:
    case kKindCheckBox:
    case kKindRadioButton:
        return static_cast<const TSelectorItem*>(v)->hotKey;
    default:
        return 0;
    }
}

// The caption a control draws ("" for none).
inline const char* CaptionOf(const TView* v) {
    switch (v->kind) {
    case kKindTextButton:
        return static_cast<const TTextButton*>(v)->text.c_str();
    case kKindStaticText:
    case kKindLabel:
        return static_cast<const TStaticText*>(v)->text.c_str();
    case kKindMenuLine:
        return static_cast<const TMenuLine*>(v)->text.c_str();
    case kKindCheckBox:
    case kKindRadioButton:
        return static_cast<const TSelectorItem*>(v)->text.c_str();
    default:
        return "";
    }
}

// Every view of a group, depth first, in list order.
inline void Collect(const TGroup* g, std::vector<TView*>& out) {
    for (TView* v = g->FirstChild(); v; v = TGroup::Next(v)) {
        out.push_back(v);
        if (v->kind == kKindCheckBoxes || v->kind == kKindRadioButtons) Collect(static_cast<TGroup*>(v), out);
    }
}

inline bool Overlap(const TRect& a, const TRect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

class SettingsFixture {
public:
    Env env;
    ProjectStrings strings;
    TMenuContext* menu = nullptr;
    TDialog* mainDialog = nullptr;   // stands in for the main menu dialog
    std::vector<int> leftOver;       // commands no dialog cleared

    void Make(int width) {
        env.Make(width, width * 3 / 4);
        env.Clear(env.scr->MapRGB(40, 60, 90));
        currentSettings = defaultSettings;
        demoMode = 0;
        menu = new TMenuContext(0);
        int m = screenWidth / 64;
        mainDialog = new TDialog(m, m, screenWidth - m, screenHeight - m, 0);
        OpenDialog(menu, mainDialog);
    }
    void Drop() {
        delete menu;
        menu = nullptr;
        TakeCommands();
        currentSettings = defaultSettings;
        demoMode = 0;
    }

    TDialog* Top() const { return menu->topDialog; }
    int Depth() const {
        int n = 0;
        for (TDialog* d = menu->firstDialog; d; d = d->above) ++n;
        return n;
    }
    void Open(TDialog* d) { mainDialog->OpenChild(d); }

    // The event, then every command it leads to, each in an event of its own.
    void Send(TEvent e) {
        menu->HandleEvent(&e);
        if (e.command) leftOver.push_back(e.command);
        for (std::vector<int> c = TakeCommands(); !c.empty(); c = TakeCommands())
            for (int code : c) {
                TEvent ce = Command(code);
                menu->HandleEvent(&ce);
                if (ce.command) leftOver.push_back(ce.command);
            }
    }
    void Press(uint32_t code, uint32_t mods = 0) {
        Send(Key(kKeyDown, code, mods));
        Send(Key(kKeyUp, code, mods));
    }
    void Tab() { Press(SDLK_TAB); }
    void Escape() { Press(SDLK_ESCAPE); }
    void Click(const TView* v) {
        int x = (v->x1 + v->x2) / 2, y = (v->y1 + v->y2) / 2;
        Send(Mouse(x, y, kMouseLeftPressed | kMouseLeftHeld));
        Send(Mouse(x, y, kMouseLeftReleased));
    }
    bool Left(int command) const {
        for (int c : leftOver)
            if (c == command) return true;
        return false;
    }

    // The control of the top dialog that has the focus (down into selectors).
    TView* Focus() const {
        TView* v = Top() ? Top()->current : nullptr;
        return v;
    }

    // A refusal: the message dialog on top with the title (0, 10) and the
    // given text of group 4.
    bool Refused(int number) const {
        auto* msg = dynamic_cast<TMessageDialog*>(Top());
        if (!msg) return false;
        std::vector<std::string> texts;
        for (TView* v = msg->FirstChild(); v; v = TGroup::Next(v))
            if (v->kind == kKindStaticText) texts.push_back(static_cast<TStaticText*>(v)->text);
        return texts.size() == 2 && texts[0] == GetText(0, 10) && texts[1] == GetText(4, number);
    }

    // Hot keys of the dialog (its own close button's Escape included) are
    // distinct.
    void ExpectUniqueHotKeys(TDialog* d, const char* name) {
        std::vector<TView*> all;
        Collect(d, all);
        std::set<int> seen;
        for (TView* v : all) {
            int k = HotKeyOfView(v);
            if (k) {
                EXPECT_TRUE(seen.insert(k).second) << name << ": hot key " << k << " twice";
            }
        }
    }

    // Tab from the initial focus visits the controls of `cycle` in order and
    // comes back round to the first; Shift+Tab goes back one.
    void ExpectTabOrder(TDialog* d, const std::vector<TView*>& cycle, const char* name) {
        ASSERT_FALSE(cycle.empty());
        ASSERT_EQ(d->current, cycle[0]) << name;
        for (size_t i = 1; i <= cycle.size(); ++i) {
            Tab();
            EXPECT_EQ(d->current, cycle[i % cycle.size()]) << name << ": Tab " << i;
        }
        Press(SDLK_TAB, KMOD_LSHIFT);
        EXPECT_EQ(d->current, cycle.back()) << name << ": Shift+Tab";
        Tab();
    }

    // Drawn: every view inside the dialog, no two siblings on top of each
    // other, every caption inside its control, the focus frame in yellow and
    // every hot-key letter lit.
    void ExpectTidy(TDialog* d, const char* name) {
        RedrawDialogs(menu);
        TTextState keep(env.scr);
        env.scr->font = d->font;
        std::vector<TView*> kids;
        for (TView* v = d->FirstChild(); v; v = TGroup::Next(v)) kids.push_back(v);
        std::vector<TRect> boxes;
        for (TView* v : kids) {
            TRect r{v->x1, v->y1, v->x2, v->y2};
            if (v->kind == kKindAnalogSel) {
                // The value stands right of the bar: room for the widest one.
                int widest = std::max(CaptionWidth("-100"), CaptionWidth("100"));
                r.x2 = v->x2 + ScaleToScreen(10) + widest;
            }
            EXPECT_GE(r.x1, d->x1) << name << ": " << CaptionOf(v);
            EXPECT_LE(r.x2, d->x2) << name << ": " << CaptionOf(v);
            EXPECT_GE(r.y1, d->y1) << name << ": " << CaptionOf(v);
            EXPECT_LE(r.y2, d->y2) << name << ": " << CaptionOf(v);
            for (size_t i = 0; i < boxes.size(); ++i)
                EXPECT_FALSE(Overlap(r, boxes[i]))
                    << name << ": '" << CaptionOf(v) << "' overlaps '" << CaptionOf(kids[i]) << "'";
            boxes.push_back(r);
            if (v->kind == kKindTextButton || v->kind == kKindMenuLine) {
                // Captions keep clear of the 5 px focus frame.
                int room = (v->x2 - v->x1) - 12;
                if (v->kind == kKindMenuLine) room = (v->x2 - v->x1) - screenWidth / 32;
                EXPECT_LE(CaptionWidth(CaptionOf(v)), room) << name << ": " << CaptionOf(v);
                EXPECT_LE(env.scr->LineSkip(), v->y2 - v->y1) << name << ": " << CaptionOf(v);
            }
            if (v->kind == kKindCheckBoxes || v->kind == kKindRadioButtons) ExpectTidyItems(static_cast<TGroup*>(v), name);
        }
        EXPECT_TRUE(FocusShown(d)) << name;
        std::vector<TView*> all;
        Collect(d, all);
        for (TView* v : all) {
            const char* c = CaptionOf(v);
            if (HotKeyOfView(v) && c && strchr(c, '~')) {
                EXPECT_GT(CountIn(v, RolePixel(kRoleHotKey)), 3) << name << ": hot key of " << c << " not lit";
            }
        }
    }

    void ExpectTidyItems(TGroup* g, const char* name) {
        std::vector<TView*> items;
        for (TView* v = g->FirstChild(); v; v = TGroup::Next(v)) items.push_back(v);
        int L = env.scr->LineSkip();
        for (size_t i = 0; i < items.size(); ++i) {
            auto* it = static_cast<TSelectorItem*>(items[i]);
            EXPECT_GE(it->x1, g->x1) << name;
            EXPECT_LE(it->x2, g->x2) << name;
            EXPECT_GE(it->y1, g->y1) << name << ": " << it->text;
            EXPECT_LE(it->y2, g->y2) << name << ": " << it->text;
            EXPECT_LE(it->markRect.x2 + it->markSize + CaptionWidth(it->text.c_str()), it->x2) << name << ": " << it->text;
            EXPECT_LE(L, it->y2 - it->y1 + 2) << name << ": " << it->text;
            if (i + 1 < items.size()) {
                EXPECT_LT(it->y2, items[i + 1]->y1) << name << ": " << it->text;
            }
        }
    }

    // The focus is on screen: the yellow frame, or for a menu line its black
    // bar.
    bool FocusShown(TDialog* d) {
        TView* v = d->current;
        if (!v) return false;
        if (v->kind == kKindMenuLine)
            return CountIn(v, RolePixel(kRoleBlack)) > (v->x2 - v->x1 + 1) * (v->y2 - v->y1 + 1) / 2;
        return CountIn(d, RolePixel(kRoleFocus)) > 10;
    }

    int CountIn(const TView* v, uint32_t pixel) {
        int n = 0;
        for (int y = std::max(0, v->y1); y <= std::min(screenHeight - 1, v->y2); ++y)
            for (int x = std::max(0, v->x1); x <= std::min(screenWidth - 1, v->x2); ++x) n += env.Px(x, y) == pixel;
        return n;
    }
};

}  // namespace settingstest
