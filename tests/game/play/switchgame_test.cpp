// Whole games played by a child who has only switches: one switch with the
// automatic scanning, two switches, or switches with four directions, on
// the keyboard, a serial switch box and a joystick (the last two through
// stand-ins of the port and the joystick). The child looks only at the
// scanning focus and presses switches; every dialog the game opens on the
// way (continue, help messages, pause, the exit question) must give way to
// a switch. Each game ends with the journal compared byte for byte.
#include "tests/game/gamescript.h"

#include <algorithm>

#include "game/controls/answerfield.h"
#include "game/controls/commandpanel.h"
#include "game/controls/cont.h"
#include "game/controls/panelbutton.h"
#include "game/controls/scannumber.h"
#include "game/controls/switchscan.h"
#include "game/scene/speech.h"
#include "core/clock.h"
#include "platform/controlsettings.h"
#include "tests/platform/switchfakes.h"
#include "ui/button.h"

using namespace gamescript;
using switchtest::FakeJoysticks;
using switchtest::FakeSerial;

namespace {

constexpr int kHoldPasses = 3;    // a switch of a stand-in stays down this many loop passes
constexpr int kSettlePasses = 3;  // and the child waits this many after letting go
constexpr uint32_t kModalPressMs = 500;   // the child tries a dialog's switch this often
constexpr int32_t kAxisFull = 32767;

// How the child's switches are wired.
struct Arrangement {
    const char* name;
    int32_t device;       // kDevice...
    int32_t switchCount;  // 1 or 2
    uint8_t directions;   // four direction switches as well
    uint8_t storedDirections = 0;   // the record asks for directions the device does not have
};

// The child's hand on the switches: a press of a logical switch becomes the
// key, joystick button or axis, or serial line of the arrangement.
class Hand {
public:
    FakeJoysticks joystick;
    FakeSerial serial;
    int presses[kSwitchCount] = {};
    int keysPushed = 0;   // keys that went to the keyboard as switches

    explicit Hand(const Arrangement& a) : arrangement_(a) {
        SetJoystickSource(&joystick);
        SetSerialSource(&serial);
    }
    ~Hand() {
        SetJoystickSource(nullptr);
        SetSerialSource(nullptr);
    }

    void Press(int sw) {
        ++presses[sw];
        if (arrangement_.device == kDeviceKeyboard) {
            PushKey(Key(sw), Key(sw) == SDLK_SPACE ? ' ' : Key(sw) == SDLK_RETURN ? 13 : 0);
            ++keysPushed;
            return;
        }
        Set(sw, true);
        down_ = sw;
        passes_ = kHoldPasses + kSettlePasses;
    }

    // A key switch pressed and kept down until LetGo.
    void PressAndHold(int sw) {
        ++presses[sw];
        ++keysPushed;
        held_ = sw;
        PushKeyEvent(Key(sw), SDL_KEYDOWN);
    }
    bool Holding() const { return held_ >= 0; }
    void LetGo() {
        PushKeyEvent(Key(held_), SDL_KEYUP);
        held_ = -1;
    }

    // Once per loop pass: lets go of a stand-in's switch in time.
    void Pass() {
        if (passes_ == 0) return;
        if (--passes_ == kSettlePasses) Set(down_, false);
    }

    bool Free() const { return passes_ == 0; }

private:
    Arrangement arrangement_;
    int down_ = 0;
    int passes_ = 0;
    int held_ = -1;

    static void PushKeyEvent(SDLKey sym, uint8_t type) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }

    SDLKey Key(int sw) const {
        switch (sw) {
        case kSwitchSelect: return arrangement_.switchCount == 2 ? SDLK_RETURN : SDLK_SPACE;
        case kSwitchStep: return SDLK_SPACE;
        case kSwitchUp: return SDLK_UP;
        case kSwitchRight: return SDLK_RIGHT;
        case kSwitchDown: return SDLK_DOWN;
        default: return SDLK_LEFT;
        }
    }

    void Set(int sw, bool on) {
        if (arrangement_.device == kDeviceSerialBox) {
            unsigned line = sw == kSwitchSelect ? kLineCTS : kLineDSR;
            serial.lines = on ? serial.lines | line : serial.lines & ~line;
            return;
        }
        switch (sw) {
        case kSwitchSelect: joystick.button[0] = on; break;
        case kSwitchStep: joystick.button[1] = on; break;
        case kSwitchUp: joystick.axis[1] = on ? -kAxisFull : 0; break;
        case kSwitchDown: joystick.axis[1] = on ? kAxisFull : 0; break;
        case kSwitchRight: joystick.axis[0] = on ? kAxisFull : 0; break;
        default: joystick.axis[0] = on ? -kAxisFull : 0; break;
        }
    }
};

// When an answer is given the journal takes the time since the exercise
// started; the watch is armed with the switch that answers and reads the
// game clock at the first sight of the animal out of its waiting state.
struct AnswerWatch {
    bool armed = false;
    std::vector<uint32_t> times;
    void Look(const TDorvaContext* s, const TCangaroo* a) {
        if (armed && a && s->motion.State() != kStateWaiting) {
            times.push_back(GameTicks() - s->exerciseStart);
            armed = false;
        }
    }
};

// A scripted game: what the child wants to do and what it saw.
struct Plan {
    int level = 2;
    int wrongAnswers = 0;    // given before the right one
    bool pauseFirst = false; // the teacher pauses the game once, the child goes on by switch
    bool holdAnswer = false; // keyboard: the answering switch stays down until a dialog comes
    uint32_t patienceMs = 0; // how long the child looks at a dialog before pressing
    std::vector<int> exitReplies;   // per Esc of the teacher: the switches the child presses

    // Filled while playing.
    std::vector<int32_t> answers;   // in the order given
    std::vector<std::string> lines; // exercises seen
    int32_t result = 0;             // of the last exercise seen
    int dialogs = 0;                // nested loops met
    int dialogPresses = 0;
    int pauses = 0;
    size_t escapes = 0;
};

class Child {
public:
    Child(const Arrangement& a, Hand& h, Plan& p) : arrangement_(a), hand_(h), plan_(p) {}
    AnswerWatch watch;

    void operator()(ScriptApp& app) {
        hand_.Pass();
        // The game clock stands still in the pause: the child's own
        // patience runs on the real one.
        const uint32_t now = *app.clock;
        if (ModalDepth() > 0 && !inDialog_) {
            ++plan_.dialogs;
            lastDialogPress_ = now;
            if (hand_.Holding()) hand_.LetGo();
        }
        inDialog_ = ModalDepth() > 0;
        TDorvaContext* s = app.Screen();
        TCangaroo* a = app.Animal();
        if (s && a) watch.Look(s, a);
        if (!hand_.Free() || !app.Quiet()) return;
        if (ModalDepth() > 0) {
            if (!replies_.empty()) {
                // The exit question: the child's answer, switch by switch.
                if (now - lastDialogPress_ >= kModalPressMs) {
                    lastDialogPress_ = now;
                    hand_.Press(replies_.front());
                    replies_.erase(replies_.begin());
                }
                return;
            }
            // Continue, a help message or the pause: the select switch
            // closes them (the result flash ends by itself meanwhile).
            if (now - lastDialogPress_ >= std::max(kModalPressMs, plan_.patienceMs)) {
                lastDialogPress_ = now;
                ++plan_.dialogPresses;
                hand_.Press(kSwitchSelect);
            }
            return;
        }
        if (!s || !a || s->motion.State() != kStateWaiting || !s->motion.Ready()) return;
        if (plan_.lines.empty() || plan_.lines.back() != s->exercise.line) plan_.lines.push_back(s->exercise.line);
        plan_.result = s->exercise.c;
        if (plan_.pauseFirst && plan_.pauses == 0) {
            ++plan_.pauses;
            PushKey(SDLK_PAUSE);
            return;
        }
        if (plan_.escapes < plan_.exitReplies.size()) {
            // The teacher asks whether to stop; the child answers by switch.
            if (now - lastDialogPress_ < 2000) return;
            // "No" has the focus first.
            replies_ = plan_.exitReplies[plan_.escapes] == 0 ? std::vector<int>{kSwitchSelect}
                                                             : std::vector<int>{kSwitchStep, kSwitchSelect};
            ++plan_.escapes;
            PushKey(SDLK_ESCAPE, 27);
            return;
        }
        if (a->flags & TCangaroo::UseCommands) {
            UseCommands(s, a);
        } else if (s->answer && s->answer->editable && s->answer->keypad && s->answer->keypad->open) {
            Type(s, a);
        }
    }

private:
    Arrangement arrangement_;
    Hand& hand_;
    Plan& plan_;
    bool inDialog_ = false;
    std::vector<int> replies_;
    uint32_t lastDialogPress_ = 0;
    TView* lastFocus_ = nullptr;
    uint32_t freshSince_ = 0;   // the focus arrived or the child last pressed

    bool Wrong() const { return static_cast<int>(plan_.answers.size()) < plan_.wrongAnswers; }

    // Level 2: walk to the result and confirm with the command panel.
    void UseCommands(TDorvaContext* s, TCangaroo* a) {
        TCommands* c = s->commands.get();
        if (!c) return;
        int32_t goal = s->placement.targetNumber;
        // A wrong answer: confirm anywhere but on the result.
        if (Wrong()) goal = a->position == goal ? goal + 1 : a->position;
        TView* wanted = a->position < goal ? c->right : a->position > goal ? c->left : c->confirm;
        if (Reach(c, wanted, kSwitchLeft, kSwitchRight, wanted == c->confirm)) Answered(a->position);
    }

    // Level 4: type the result (or a wrong one) on the keypad, then Enter.
    void Type(TDorvaContext* s, TCangaroo*) {
        TScanNumber* k = s->answer->keypad;
        std::string goal = std::to_string(Wrong() ? s->exercise.c + 1 : s->exercise.c);
        std::string typed = s->answer->text;
        int code = SDLK_RETURN;
        if (typed.size() > goal.size() || goal.compare(0, typed.size(), typed) != 0)
            code = SDLK_BACKSPACE;
        else if (typed.size() < goal.size())
            code = goal[typed.size()];
        TView* wanted = nullptr;
        for (TPanelButton* key : k->keys)
            if (key && KeypadKeyCode(key->command) == code) wanted = key;
        ASSERT_NE(wanted, nullptr) << "no key types " << code;
        if (Reach(k, wanted, kSwitchUp, kSwitchDown, code == SDLK_RETURN)) Answered(std::stoi(goal));
    }

    void Answered(int32_t value) {
        plan_.answers.push_back(value);
        watch.armed = true;
    }

    // Moves the focus of `panel` towards `wanted` the arrangement's way, or
    // selects it when it is there; true when that gave the answer.
    bool Reach(TGroup* panel, TView* wanted, int previous, int next, bool answers) {
        if (panel->current != lastFocus_) {
            lastFocus_ = panel->current;
            freshSince_ = GameTicks();
        }
        if (panel->current == wanted) {
            // With the automatic scanning the child presses while the mark
            // has only just come (a real child's reaction), not when the
            // next step is due.
            if (arrangement_.switchCount == 1 && !arrangement_.directions && GameTicks() - freshSince_ > 300) return false;
            freshSince_ = GameTicks();
            if (answers && plan_.holdAnswer && arrangement_.device == kDeviceKeyboard)
                hand_.PressAndHold(kSwitchSelect);
            else
                hand_.Press(kSwitchSelect);
            return answers;
        }
        if (arrangement_.directions)
            hand_.Press(panel->children->IndexOf(wanted) < panel->children->IndexOf(panel->current) ? previous : next);
        else if (arrangement_.switchCount == 2)
            hand_.Press(kSwitchStep);
        return false;
    }
};

// Only additions with small numbers, journal on, no music.
UserSettings SwitchSettings(const Arrangement& a, int level) {
    UserSettings s = defaultSettings;
    for (int i = 0; i < 5; ++i) s.opEnabled[i] = i == OpAdd;
    s.rangeMin[0] = s.rangeMin[1] = 0;
    for (int i = 0; i < 5; ++i) s.rangeMax[i] = 20;
    s.maxStep[0] = s.maxStep[1] = 5;
    s.level = static_cast<int16_t>(level);
    s.exercisesPerGame = 1;
    s.logExercises = 1;
    s.musicOn = 0;
    s.control.switchControl = 1;
    s.control.inputDevice = a.device;
    s.control.switchCount = a.switchCount;
    s.control.directionSwitches = a.directions || a.storedDirections;
    return s;
}

const Arrangement kOneSwitchKeys{"one switch with scanning (Space)", kDeviceKeyboard, 1, 0};
const Arrangement kTwoSwitchesBox{"two switches on the serial box", kDeviceSerialBox, 2, 0};
const Arrangement kDirectionsJoystick{"joystick buttons and directions", kDeviceJoystick, 1, 1};
const Arrangement kBoxWithStoredDirections{"two switches on the serial box, directions stored", kDeviceSerialBox, 2, 0,
                                           1};

}  // namespace

class SwitchGame : public GameTest {};

// Every arrangement solves a level-2 exercise with the command panel and a
// level-4 exercise typed on the keypad; the help messages, the continue
// dialog and the pause are left by switch.
TEST_F(SwitchGame, WholeGamesWithSwitchesOnly) {
    const struct Case {
        const Arrangement* wiring;
        int level;
        int wrongAnswers;
        bool pauseFirst;
        int dialogs;   // nested loops the child must leave
    } cases[] = {
        {&kOneSwitchKeys, 2, 0, false, 1},          // continue
        {&kOneSwitchKeys, 4, 1, false, 1},          // flash and continue, one after the other
        {&kTwoSwitchesBox, 2, 3, false, 3},         // help message, after-help message, continue
        {&kTwoSwitchesBox, 4, 0, false, 1},
        {&kDirectionsJoystick, 2, 0, true, 2},      // pause, continue
        {&kDirectionsJoystick, 4, 1, false, 1},
        {&kBoxWithStoredDirections, 2, 0, false, 1},
        {&kBoxWithStoredDirections, 4, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wiring->name) + ", level " + std::to_string(c.level));
        settings = SwitchSettings(*c.wiring, c.level);
        Hand hand(*c.wiring);
        Plan plan;
        plan.level = c.level;
        plan.wrongAnswers = c.wrongAnswers;
        plan.pauseFirst = c.pauseFirst;
        Child child(*c.wiring, hand, plan);
        Play(std::ref(child));

        ASSERT_EQ(plan.lines.size(), 1u);
        EXPECT_EQ(plan.dialogs, c.dialogs);
        EXPECT_EQ(plan.pauses, c.pauseFirst ? 1 : 0);
        ASSERT_EQ(plan.answers.size(), static_cast<size_t>(c.wrongAnswers + 1));
        EXPECT_EQ(plan.answers.back(), plan.result);
        if (c.wiring->device != kDeviceKeyboard) {
            EXPECT_EQ(hand.keysPushed, 0);
        }
        if (c.wiring->switchCount == 1 && !c.wiring->directions) {
            EXPECT_EQ(hand.presses[kSwitchStep], 0) << "the scanning moved the focus";
        }
        std::vector<Record> expected = StartRecords(c.level);
        expected.push_back(ExerciseRecord(plan.lines[0]));
        ASSERT_EQ(child.watch.times.size(), plan.answers.size());
        for (size_t i = 0; i < plan.answers.size(); ++i) {
            expected.push_back(Answer(plan.answers[i]));
            expected.push_back(AnswerTime(child.watch.times[i]));
        }
        EXPECT_EQ(Show(Journal()), Show(expected));
        TearDown();
        SetUp();
    }
}

// Spoken scanning with one switch, in a level-2 game on the command panel
// and a level-4 game typed on the keypad: every focus move of the scanning
// group is named with its own word, in order, and no word starts while the
// exercise is being read (the focus waits instead).
TEST_F(SwitchGame, SpokenScanningNamesEveryFocusMove) {
    for (int level : {2, 4}) {
        SCOPED_TRACE("level " + std::to_string(level));
        settings = SwitchSettings(kOneSwitchKeys, level);
        settings.control.spokenScanning = 1;
        settings.control.scanTimer = 1;
        settings.speechOn = 1;
        Hand hand(kOneSwitchKeys);
        Plan plan;
        plan.level = level;
        Child child(kOneSwitchKeys, hand, plan);
        std::vector<int32_t> said, named;
        int overSpeech = 0, exercises = 0;
        SetSpeechWatcher([&](const TSoundChain& c) {
            if (c.clips.size() == 1 && c.clips[0].group == kSoundGroupScanWords) {
                said.push_back(c.clips[0].clip);
                if (SoundBusy() && !ClockPaused()) ++overSpeech;
            } else {
                ++exercises;
            }
        });
        const TView* focus = nullptr;
        Play([&](ScriptApp& app) {
            TDorvaContext* s = app.Screen();
            TGroup* g = nullptr;
            bool keypad = false;
            if (s && s->answer && s->answer->keypad && s->answer->keypad->open) {
                g = s->answer->keypad;
                keypad = true;
            } else if (s && s->commands && s->animal && (s->animal->flags & TCangaroo::UseCommands) &&
                       ModalDepth() == 0) {
                g = s->commands.get();
            }
            if (g && g->current != focus) {
                focus = g->current;
                const auto* b = dynamic_cast<const TButton*>(focus);
                int32_t w = kScanWordNone;
                if (keypad && b) w = KeypadScanWord(b->command);
                else if (s->commands && focus == s->commands->left) w = kScanWordLeft;
                else if (s->commands && focus == s->commands->right) w = kScanWordRight;
                else if (s->commands && focus == s->commands->confirm) w = kScanWordDone;
                else if (b && b->command == kCmdReadExercise) w = kScanWordListenAgain;
                if (w != kScanWordNone) named.push_back(w);
            }
            child(app);
        });
        SetSpeechWatcher(nullptr);
        EXPECT_EQ(plan.answers.size(), 1u);
        EXPECT_GT(exercises, 0);
        EXPECT_EQ(overSpeech, 0) << "a word was said over the exercise";
        ASSERT_GE(said.size(), named.size());
        EXPECT_GE(named.size(), 2u);
        // The group's moves, then the dialogs' words (continue) after them.
        std::vector<int32_t> own(said.begin(), said.begin() + static_cast<long>(named.size()));
        EXPECT_EQ(own, named);
        EXPECT_EQ(said.back(), kScanWordContinue) << "the continue dialog names its button";
        TearDown();
        SetUp();
    }
}

// Level 4: the help button that a mistake brought is scanned by the keypad
// only while it is shown; in the next exercise, without a mistake, it is
// neither scanned nor pressed.
TEST_F(SwitchGame, AHiddenHelpButtonIsNotScanned) {
    settings = SwitchSettings(kTwoSwitchesBox, 4);
    settings.exercisesPerGame = 2;
    Hand hand(kTwoSwitchesBox);
    Plan plan;
    plan.level = 4;
    plan.wrongAnswers = 1;
    Child child(kTwoSwitchesBox, hand, plan);
    int scannedShown = 0, scannedHidden = 0;
    Play([&](ScriptApp& app) {
        TDorvaContext* s = app.Screen();
        if (s && s->helpButton && s->answer && s->answer->keypad) {
            bool scanned = s->answer->keypad->children->IndexOf(s->helpButton->button) >= 0;
            if (scanned) ++(s->helpButton->visible ? scannedShown : scannedHidden);
        }
        child(app);
    });
    EXPECT_EQ(plan.lines.size(), 2u);
    EXPECT_GT(scannedShown, 0) << "the help button was never scanned";
    EXPECT_EQ(scannedHidden, 0) << "the hidden help button was scanned";
    for (const Record& r : Journal()) EXPECT_NE(r.kind, LogKindToButtons);
}

// A child who keeps the switch down after typing Enter and lets go only
// while the result panel blinks: the device must still see the switch go
// up, so that one press is enough for the continue dialog afterwards.
TEST_F(SwitchGame, ASwitchLetGoDuringTheResultFlashIsLetGo) {
    settings = SwitchSettings(kOneSwitchKeys, 4);
    Hand hand(kOneSwitchKeys);
    Plan plan;
    plan.level = 4;
    plan.holdAnswer = true;
    plan.patienceMs = 5000;   // past the flash: the next press meets the continue dialog
    Child child(kOneSwitchKeys, hand, plan);
    Play(std::ref(child));
    ASSERT_EQ(plan.answers.size(), 1u);
    EXPECT_EQ(plan.answers[0], plan.result);
    EXPECT_EQ(plan.dialogPresses, 1) << "a press was lost to a switch the device still took as down";
}

// The teacher presses Esc twice; the child answers the question with the
// two switches of the box: select on "no", then step to "yes" and select.
// Only the second leaves the game, with its record.
TEST_F(SwitchGame, TheExitQuestionIsAnsweredBySwitch) {
    settings = SwitchSettings(kTwoSwitchesBox, 2);
    Hand hand(kTwoSwitchesBox);
    Plan plan;
    plan.exitReplies = {0, 1};
    Child child(kTwoSwitchesBox, hand, plan);
    plan.wrongAnswers = 1000;   // never solves: only the question can end the game
    Play(std::ref(child));
    EXPECT_EQ(plan.escapes, 2u);
    EXPECT_EQ(hand.keysPushed, 0);
    std::vector<Record> journal = Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(Show({journal.back()}), Show({Left()}));
    int left = 0;
    for (const Record& r : journal) left += r.kind == LogKindGameLeft;
    EXPECT_EQ(left, 1) << "the first answer was no";
}

// The instruction button's corners show the screen behind it. With switch
// control the command panel draws the button before the screen's first
// full picture exists; the button must not keep that black as its
// background, at any size of the screen.
TEST_F(SwitchGame, TheInstructionButtonKeepsTheBackgroundAroundIt) {
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE("resolution " + std::to_string(r));
        resolution = r;
        settings = SwitchSettings(kOneSwitchKeys, 2);
        Hand hand(kOneSwitchKeys);
        bool looked = false;
        uint32_t corner = 0, sky = 0;
        Play([&](ScriptApp& app) {
            TDorvaContext* s = app.Screen();
            TCangaroo* a = app.Animal();
            if (!s || !a || looked) return;
            // after a whole round of the scanning, the instruction button
            // included
            if (s->motion.State() != kStateWaiting || !s->motion.Ready() || GameTicks() - s->exerciseStart < 10000) return;
            corner = screen->GetPixel(s->panels.instructionRect.x1 + 1, s->panels.instructionRect.y1 + 1);
            sky = screen->GetPixel(s->panels.instructionRect.x1 + 1, 1);
            looked = true;
            PostCommand(kCmdQuit);
        });
        ASSERT_TRUE(looked);
        EXPECT_EQ(corner, sky) << "the corner of the instruction button is not the plain background";
        TearDown();
        SetUp();
    }
}
