// The control dialog and the switch test on the offscreen screen, with the
// project's texts: which controls each choice shows, the arrangement written
// back, the test with a device that opens and one that does not, and the
// switch lamps lighting up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/extdev.h"
#include "platform/switchfakes.h"
#include "screens/controldialog.h"
#include "screens/extdevtest.h"
#include "ui/button.h"
#include "ui/menucontext.h"
#include "ui/projectstrings.h"
#include "ui/scrollbar.h"
#include "ui/selector.h"
#include "ui/statictext.h"
#include "ui/stddialogs.h"
#include "ui/support.h"

using namespace uitest;

namespace {

// Drives the control dialog and its switch test on an offscreen screen, with fake joysticks, a
// fake serial port and a clock that returns the fixture's own number. A test fills cs, opens the
// dialog on that same struct, sends events through the menu and then looks at the dialog's fields,
// the settings and single pixels. Changes made directly to cs or to the dialog's arrangement show
// only after an idle step, so an Idle call follows them. The fakes are installed before the menu
// is made and removed only after the menu is deleted and the device closed.
class ControlDialogTest : public ::testing::TestWithParam<int> {
protected:
    Env env;
    ProjectStrings strings;
    switchtest::FakeJoysticks joysticks;
    switchtest::FakeSerial serial;
    TMenuContext* menu = nullptr;
    ControlSettings cs = defaultControlSettings;
    TControlDialog* dialog = nullptr;
    uint32_t now = 1000;

    void SetUp() override {
        int w = GetParam();
        env.Make(w, w * 3 / 4);
        env.Clear(env.scr->MapRGB(40, 60, 90));
        SetJoystickSource(&joysticks);
        SetSerialSource(&serial);
        // The lambda reads now at each call, so time stands still at 1000 unless a test moves it.
        SetTimeSource([this] { return now; });
        menu = new TMenuContext(0);
    }
    void TearDown() override {
        delete menu;
        // Commands wait in a queue outside the fixture; emptying it keeps leftovers from reaching
        // the next test.
        TakeCommands();
        CloseExternalDevice();
        SetJoystickSource(nullptr);
        SetSerialSource(nullptr);
        SetTimeSource(nullptr);
    }
    // The idle step lets the dialog bring its controls into line with cs before a test looks at
    // them.
    void OpenControls() {
        dialog = new TControlDialog(&cs);
        OpenDialog(menu, dialog);
        menu->Idle();
    }
    // The event, then every command it leads to, each in an event of its
    // own, with an idle step after each as the loop does.
    void Send(TEvent e) {
        menu->HandleEvent(&e);
        menu->Idle();
        // Handling a command can raise further ones, so the queue is taken again until a round
        // brings none. New commands go to the queue and not into c, which keeps the inner loop
        // valid.
        for (std::vector<int> c = TakeCommands(); !c.empty(); c = TakeCommands())
            for (int code : c) {
                TEvent ce = Command(code);
                menu->HandleEvent(&ce);
                menu->Idle();
            }
    }
    void Press(uint32_t code, uint32_t sym = 0) {
        Send(Key(kKeyDown, code, 0, sym));
        Send(Key(kKeyUp, code, 0, sym));
    }
    // Returns the names of the visible groups of controls. Several views can share a name: the
    // heading, label, selector and unit of "hold" count as one.
    std::set<std::string> VisibleControls() {
        const std::pair<TView*, const char*> views[] = {
            {dialog->closeButton, "close"},         {dialog->switchCheck, "check"},
            {dialog->helpButton, "help"},           {dialog->testButton, "test"},
            {dialog->deviceGroup, "devices"},       {dialog->arrangementGroup, "arrangement"},
            {dialog->portGroup, "ports"},           {dialog->holdHeading, "hold"},
            {dialog->holdLabel, "hold"},            {dialog->holdSelector, "hold"},
            {dialog->holdUnit, "hold"},             {dialog->scanHeading, "scan"},
            {dialog->scanLabel, "scan"},            {dialog->scanSelector, "scan"},
            {dialog->scanUnit, "scan"}};
        std::set<std::string> shown;
        std::set<std::string> hidden;
        // A name whose parts disagree lands in both sets, for instance when holdLabel is visible
        // and holdUnit is not; the check below then reports it.
        for (const auto& v : views) (v.first->state & Visible ? shown : hidden).insert(v.second);
        for (const std::string& name : shown)
            EXPECT_EQ(hidden.count(name), 0u) << name << ": its parts must show and hide together";
        return shown;
    }
    // With DORVA_SHOTS set, a picture of the screen to look at.
    void Shot(const std::string& name) {
        if (getenv("DORVA_SHOTS")) env.SaveBMP(name + "-" + std::to_string(GetParam()));
    }
    bool ThirdArrangementEnabled() {
        // Index 2 is the third item, the direction switches, as At counts from 0.
        return static_cast<TView*>(dialog->arrangementGroup->children->At(2))->state & Enabled;
    }
};

TEST_P(ControlDialogTest, WhatEachChoiceShows) {
    using S = std::set<std::string>;
    const S off = {"close", "check", "help"};
    const S base = {"close", "check", "help", "test", "devices", "arrangement", "hold"};
    // The set is taken by value, so base stays as it is for the other cases.
    auto with = [](S s, std::initializer_list<const char*> more) {
        for (const char* m : more) s.insert(m);
        return s;
    };
    // The stored count and directions lead to one arrangement: 1 for one switch, 2 for two, 3 for
    // direction switches. A keyboard with count 1 and directions 0 gives 1, and a mouse with
    // directions 1 gives 3. The switch box with directions 1 falls back to 1, as its third choice
    // is disabled. The scan controls belong to arrangement 1, except for the placeholder device,
    // which shows no arrangement at all.
    const struct {
        const char* name;
        uint8_t switchControl;
        int32_t device, count;
        uint8_t directions;
        S visible;
        int32_t arrangement;
        bool thirdEnabled;
    } cases[] = {
        {"switches off", 0, kDeviceKeyboard, 1, 0, off, 1, true},
        {"switches off, switch box stored", 0, kDeviceSerialBox, 2, 0, off, 2, true},
        {"keyboard, one switch", 1, kDeviceKeyboard, 1, 0, with(base, {"scan"}), 1, true},
        {"keyboard, two switches", 1, kDeviceKeyboard, 2, 0, base, 2, true},
        {"mouse, direction switches", 1, kDeviceMouse, 1, 1, base, 3, true},
        {"joystick, direction switches", 1, kDeviceJoystick, 1, 1, base, 3, true},
        {"switch box, direction switches stored: one switch", 1, kDeviceSerialBox, 1, 1,
         with(base, {"ports", "scan"}), 1, false},
        {"switch box, two switches", 1, kDeviceSerialBox, 2, 0, with(base, {"ports"}), 2, false},
        {"placeholder device", 1, kDevicePlaceholder, 1, 0, S{"close", "check", "help", "test", "devices", "ports", "hold"},
         1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the defaults, as the dialog of the case before worked on this
        // same struct.
        cs = defaultControlSettings;
        cs.switchControl = c.switchControl;
        cs.inputDevice = c.device;
        cs.switchCount = c.count;
        cs.directionSwitches = c.directions;
        OpenControls();
        EXPECT_EQ(VisibleControls(), c.visible);
        // With the switches off the arrangement group is hidden, so the last two columns are not
        // compared for those rows.
        if (c.switchControl) {
            EXPECT_EQ(dialog->arrangement, c.arrangement);
            EXPECT_EQ(ThirdArrangementEnabled(), c.thirdEnabled);
        }
        CloseTopDialog(menu);
    }
}

TEST_P(ControlDialogTest, ChoicesChangeWhatIsShown) {
    cs.inputDevice = kDeviceKeyboard;
    cs.directionSwitches = 1;
    OpenControls();
    EXPECT_EQ(VisibleControls(), (std::set<std::string>{"close", "check", "help"}));
    Press(SDLK_SPACE);   // the check box has the focus: switches on
    ASSERT_EQ(cs.switchControl, 1);
    // The stored directionSwitches flag decides this, although the switches were off when the
    // dialog opened.
    EXPECT_EQ(dialog->arrangement, kArrangementDirections);
    EXPECT_EQ(VisibleControls().count("scan"), 0u);

    cs.inputDevice = kDeviceSerialBox;   // as the device buttons write it
    menu->Idle();
    EXPECT_EQ(dialog->arrangement, kArrangementOneSwitch) << "a switch box has no direction switches";
    EXPECT_FALSE(ThirdArrangementEnabled());
    EXPECT_EQ(VisibleControls().count("ports"), 1u);
    EXPECT_EQ(VisibleControls().count("scan"), 1u);
    Shot("controls-switchbox");

    dialog->arrangement = kArrangementTwoSwitches;
    menu->Idle();
    EXPECT_EQ(VisibleControls().count("scan"), 0u);

    cs.inputDevice = kDeviceJoystick;
    menu->Idle();
    EXPECT_TRUE(ThirdArrangementEnabled());
    // The third choice can be picked again, but the dialog keeps the two switches chosen meanwhile
    // and does not go back to directions.
    EXPECT_EQ(dialog->arrangement, kArrangementTwoSwitches);
    EXPECT_EQ(VisibleControls().count("ports"), 0u);

    Press(SDLK_SPACE);   // and off again: only the check box, help and close remain
    EXPECT_EQ(VisibleControls(), (std::set<std::string>{"close", "check", "help"}));
}

// With the project's own texts every caption stays inside its frame.
TEST_P(ControlDialogTest, TextsStayInsideTheirBoxes) {
    cs.switchControl = 1;
    cs.offerFifthDevice = 1;
    OpenControls();
    TTextState keep(env.scr);
    for (TCustomSelector* g : {dialog->switchCheck, dialog->deviceGroup, dialog->arrangementGroup, dialog->portGroup}) {
        for (TView* v = g->FirstChild(); v; v = TGroup::Next(v)) {
            auto* item = static_cast<TSelectorItem*>(v);
            ASSERT_TRUE(item->UseFont());
            // The caption starts one mark's width to the right of the mark. With a mark ending at
            // 30, a size of 12 and a caption of 100 pixels it ends at 142, which must stay more
            // than 5 scaled pixels inside the group's right edge.
            int right = item->markRect.x2 + item->markSize + CaptionWidth(item->text.c_str());
            EXPECT_LT(right, g->x2 - ScaleToScreen(5)) << item->text;
        }
    }
    Press(SDLK_F2);
    auto* test = dynamic_cast<TExtDevTestDialog*>(menu->topDialog);
    ASSERT_NE(test, nullptr);
    for (TView* v = test->FirstChild(); v; v = TGroup::Next(v)) {
        // The test dialog holds other kinds of view too; the kind is checked first because the
        // casts below are unchecked.
        if (v->kind != kKindStaticText) continue;
        EXPECT_GT(v->x1, test->x1) << static_cast<TStaticText*>(v)->text;
        EXPECT_LT(v->x2, test->closeButton->x1) << static_cast<TStaticText*>(v)->text;
    }
}

TEST_P(ControlDialogTest, ArrangementReachesTheSettingsOnClosing) {
    const struct {
        int32_t arrangement, count;
        uint8_t directions;
    } cases[] = {{kArrangementOneSwitch, 1, 0}, {kArrangementTwoSwitches, 2, 0}, {kArrangementDirections, 1, 1}};
    for (const auto& c : cases) {
        cs = defaultControlSettings;
        cs.switchControl = 1;
        // Two switches together with directions matches none of the expected results, so each case
        // passes only if closing really writes the pair.
        cs.switchCount = 2;
        cs.directionSwitches = 1;
        OpenControls();
        dialog->arrangement = c.arrangement;
        menu->Idle();
        EXPECT_EQ(cs.switchCount, 2) << "held in the dialog until it closes";
        Press(SDLK_ESCAPE);   // Esc: the close button
        EXPECT_EQ(menu->topDialog, nullptr);
        EXPECT_EQ(cs.switchCount, c.count) << "arrangement " << c.arrangement;
        EXPECT_EQ(cs.directionSwitches, c.directions) << "arrangement " << c.arrangement;
    }
}

TEST_P(ControlDialogTest, DeviceThatDoesNotOpenGivesAMessage) {
    joysticks.attached = 0;
    cs.switchControl = 1;
    cs.inputDevice = kDeviceJoystick;
    // A copy from before the attempt, compared byte by byte at the end, so a change to any setting
    // would show.
    ControlSettings before = cs;
    OpenControls();
    Press(SDLK_F2);
    auto* message = dynamic_cast<TMessageDialog*>(menu->topDialog);
    ASSERT_NE(message, nullptr);
    bool found = false;
    // The message is found by its text among the dialog's views, whatever their order.
    for (TView* v = message->FirstChild(); v; v = TGroup::Next(v))
        if (auto* t = dynamic_cast<TStaticText*>(v)) found |= std::string(t->text) == GetText(6, 33);
    EXPECT_TRUE(found) << "the message says the device cannot be opened";
    EXPECT_EQ(dialog->testDevice, nullptr);
    EXPECT_EQ(CurrentJoystick(), nullptr);
    Press(SDLK_RETURN);
    EXPECT_EQ(menu->topDialog, dialog);
    EXPECT_EQ(memcmp(&cs, &before, sizeof cs), 0) << "nothing else changes";
}

TEST_P(ControlDialogTest, SwitchTestLightsTheLampsAndClosesTheDevice) {
    cs.switchControl = 1;
    cs.inputDevice = kDeviceSerialBox;
    cs.switchCount = 2;
    OpenControls();
    Press(SDLK_F2);
    auto* test = dynamic_cast<TExtDevTestDialog*>(menu->topDialog);
    ASSERT_NE(test, nullptr);
    ASSERT_NE(dialog->testDevice, nullptr);
    EXPECT_EQ(serial.raised, kLineRTS | kLineDTR) << "the box is powered";
    auto S = ScaleToScreen;
    // A point inside each lamp, clear of its caption.
    int okX = test->x1 + S(75), scanX = test->x2 - S(75), y = test->y2 - S(80) + S(25);
    uint32_t lit = PalettePixel(8), dark = PalettePixel(15);
    EXPECT_EQ(env.Px(okX, y), dark);
    EXPECT_EQ(env.Px(scanX, y), dark);
    // The fake's input lines stand for the switches: CTS lights the left lamp and DSR the right
    // one. The blank event that follows gives the dialog its chance to read them.
    serial.lines = kLineCTS;
    Send(Blank());
    EXPECT_EQ(env.Px(okX, y), lit);
    EXPECT_EQ(env.Px(scanX, y), dark);
    Shot("switchtest-two");
    // Marks the screen's changed area as empty; if it is still empty after the next event, nothing
    // was drawn.
    env.scr->changed.x1 = kEmptyRect;
    Send(Blank());   // still held: the same picture, no new frame
    EXPECT_EQ(env.scr->changed.x1, kEmptyRect);
    EXPECT_EQ(test->shownFlags, kSwitchSelectHeld);
    serial.lines = kLineDSR;
    Send(Blank());
    EXPECT_EQ(env.Px(okX, y), dark);
    EXPECT_EQ(env.Px(scanX, y), lit);
    Press(SDLK_ESCAPE);
    EXPECT_EQ(menu->topDialog, dialog);
    // The device outlives the test dialog until the control dialog handles an event, so this one
    // is needed before the checks below.
    Send(Blank());
    EXPECT_EQ(dialog->testDevice, nullptr) << "the control dialog frees the device at its next event";
    EXPECT_EQ(serial.openCount, 0);
    EXPECT_EQ(CurrentSerialSwitch(), nullptr);
}

TEST_P(ControlDialogTest, DirectionSwitchTestShowsArrows) {
    cs.switchControl = 1;
    cs.inputDevice = kDeviceKeyboard;
    cs.directionSwitches = 1;
    OpenControls();
    Press(SDLK_F2);
    auto* test = dynamic_cast<TExtDevTestDialog*>(menu->topDialog);
    ASSERT_NE(test, nullptr);
    auto S = ScaleToScreen;
    // The centre of the cross of arrows; each sample point lies 20 scaled pixels from it, in the
    // direction of its key.
    int cx = test->x1 + S(90), cy = test->y2 - S(80);
    // Inside the shaft of each arrow.
    const struct {
        uint32_t sym;
        int x, y;
    } arrows[] = {{SDLK_UP, cx, cy - S(20)}, {SDLK_RIGHT, cx + S(20), cy}, {SDLK_DOWN, cx, cy + S(20)},
                  {SDLK_LEFT, cx - S(20), cy}};
    // Each arrow must be dark, light up while its key is down and go dark on release, so no lit
    // arrow carries over to the next round.
    for (const auto& a : arrows) {
        EXPECT_EQ(env.Px(a.x, a.y), PalettePixel(15));
        Send(Key(kKeyDown, a.sym, 0, a.sym));
        EXPECT_EQ(env.Px(a.x, a.y), PalettePixel(8)) << "key " << a.sym;
        if (a.sym == SDLK_RIGHT) Shot("switchtest-directions");
        Send(Key(kKeyUp, a.sym, 0, a.sym));
        EXPECT_EQ(env.Px(a.x, a.y), PalettePixel(15));
    }
    EXPECT_EQ(menu->topDialog, test) << "the arrow keys were the switches, not focus keys";
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ControlDialogTest, ::testing::Values(640, 1024));

}  // namespace
