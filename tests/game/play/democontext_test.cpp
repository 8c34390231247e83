// The guided lesson played whole by scripted children on the real program
// objects and data (see gamescript.h): what the lesson says and shows is
// compared with its script, and the pupil's record must come back untouched
// however the lesson ends.
#include "tests/game/gamescript.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/controls/answerfield.h"
#include "game/play/democontext.h"
#include "game/controls/infomessage.h"
#include "game/scene/speech.h"

using namespace gamescript;

namespace {

// What the lesson said (its own phrases and the help-step clips; the
// exercises read aloud are left out) and which messages it showed, in order.
struct Heard {
    std::vector<std::vector<SoundClip>> phrases;
    std::vector<int> messages;
};

bool LessonPhrase(const TSoundChain& chain) {
    if (chain.clips.empty()) return false;
    const SoundClip& first = chain.clips.front();
    // The help steps are clips 18..20; clip 21 opens a multiplication.
    return first.group == kSoundGroupDemo || (first.group == kSoundGroupHelpSteps && first.clip >= 18 && first.clip <= 20);
}

std::string Show(const std::vector<SoundClip>& chain) {
    std::string s = "(";
    for (const SoundClip& c : chain) s += " " + std::to_string(c.group) + ":" + std::to_string(c.clip);
    return s + " )";
}

std::string Show(const std::vector<std::vector<SoundClip>>& v) {
    std::string s;
    for (const auto& c : v) s += Show(c) + "\n";
    return s;
}

std::string Show(const std::vector<int>& v) {
    std::string s;
    for (int n : v) s += std::to_string(n) + " ";
    return s;
}

std::vector<SoundClip> Clip(int32_t clip) { return {{kSoundGroupDemo, clip}}; }
std::vector<SoundClip> Chain(std::initializer_list<int32_t> clips) {
    std::vector<SoundClip> out;
    for (int32_t c : clips) out.push_back({kSoundGroupDemo, c});
    return out;
}
// Phrase 8 and 10 of the spoken table with a non-negative number.
std::vector<SoundClip> CountTo(int32_t n, int32_t clip) { return {{30, 5}, {12, n}, {30, clip}}; }
std::vector<SoundClip> ChildCounts(int32_t n, int32_t clip) { return {{30, 8}, {30, 9}, {12, n}, {30, 10}, {30, clip}, {30, 14}}; }
std::vector<SoundClip> Idle(int32_t clip, int32_t n) { return {{30, 19}, {30, clip}, {30, 20}, {14, n}}; }
std::vector<SoundClip> WatchAgain(int32_t target) { return {{30, 18}, {14, target}}; }

// Closes whatever a nested loop shows (help messages, the exit question)
// with Enter once nothing else is on its way.
bool CloseDialogs(const ScriptApp& app) {
    if (ModalDepth() == 0) return false;
    if (app.Quiet()) PushKey(SDLK_RETURN, 13);
    return true;
}

// The child takes its time between two moves.
bool Thought(uint32_t& last, uint32_t ms) {
    if (GameTicks() - last < ms) return false;
    last = GameTicks();
    return true;
}

// One step towards `goal`, or the answer when the animal is there.
void WalkAndConfirm(const TCangaroo* a, int32_t goal) {
    if (a->position < goal)
        PushKey(SDLK_RIGHT);
    else if (a->position > goal)
        PushKey(SDLK_LEFT);
    else
        PushKey(SDLK_RETURN, 13);
}

// The kinds of children. Stubborn confirms the multiplication of family 2
// that it must solve with the buttons where it stands, four times.
enum class Child { Obedient, Wrong, Idle, Stubborn };

// An exercise the animal finished with success: what it was, where it lay
// on the line and where the animal ended.
struct Solved {
    int16_t family, step;
    TExercise exercise;
    Placement placement;
    int32_t position, jumpCount;
    bool byItself;
};

// What is wrong with a solved exercise of the lesson ("" when nothing):
// the arithmetic, its placement on the line for its operation, and the
// animal's end.
std::string Fault(const Solved& x) {
    const TExercise& e = x.exercise;
    const Placement& p = x.placement;
    if (x.position != p.targetNumber) return "the animal ended off the target";
    if (x.family == 1) return "";
    int32_t a = e.a, b = e.b, c = e.c;
    switch (e.operation) {
    case OpAdd:
        if (c != a + b || p.startNumber != a || p.jumpLength != 1 || !p.facingRight || p.targetNumber != c)
            return "a wrong addition";
        break;
    case OpSub:
        if (c != a - b || p.startNumber != a || p.jumpLength != 1 || p.facingRight || p.targetNumber != c)
            return "a wrong subtraction";
        break;
    case OpMul:
        if (c != a * b || p.startNumber != 0 || p.jumpLength != a || p.targetNumber != c || x.jumpCount != b)
            return "a wrong multiplication";
        break;
    case OpDiv:
    case OpDivRem:
        if (b == 0 || c != a / b || (e.operation == OpDiv && a % b != 0) || p.startNumber != a ||
            p.jumpLength != b || p.facingRight || p.targetNumber != a % b || x.jumpCount != c)
            return "a wrong division";
        break;
    default:
        return "no such operation";
    }
    int signAt = e.operation < OpDivRem ? e.operation : static_cast<int>(OpDiv);
    char sign = operationSigns[signAt];
    if (!strchr(e.line, sign)) return std::string("the exercise reads ") + e.line;
    return "";
}

std::string Show(const Solved& x) {
    return "family " + std::to_string(x.family) + " step " + std::to_string(x.step) + ": " + x.exercise.line +
           " (op " + std::to_string(x.exercise.operation) + ", a " + std::to_string(x.exercise.a) + ", b " +
           std::to_string(x.exercise.b) + ", c " + std::to_string(x.exercise.c) + "), start " +
           std::to_string(x.placement.startNumber) + " by " + std::to_string(x.placement.jumpLength) + " to " +
           std::to_string(x.placement.targetNumber) + ", ended on " + std::to_string(x.position) + " after " +
           std::to_string(x.jumpCount) + " jumps";
}

class Demo : public GameTest {
public:
    Heard heard;
    UserSettings before{};
    long typedAnswers = 0;
    std::vector<Solved> solved;

    void SetUp() override {
        GameTest::SetUp();
        settings.level = 3;
        settings.exercisesPerGame = 7;
        settings.rangeMax[OpAdd] = 55;   // the lesson's own ranges must not leak back
        settings.opEnabled[OpDiv] = 0;
        TDorvaDemoContext::wait = [](uint32_t) {};
        SetSpeechWatcher([this](const TSoundChain& c) {
            if (LessonPhrase(c)) heard.phrases.push_back(c.clips);
        });
        SetMessageWatcher([this](int n) { heard.messages.push_back(n); });
        demoMode = 1;
    }
    void TearDown() override {
        SetSpeechWatcher(nullptr);
        SetMessageWatcher(nullptr);
        TDorvaDemoContext::wait = SDL_Delay;
        demoMode = 0;
        GameTest::TearDown();
    }

    static TDorvaDemoContext* Lesson(const ScriptApp& app) { return dynamic_cast<TDorvaDemoContext*>(app.Screen()); }

    // A child that does what the lesson asks; `kind` changes what it does
    // in the guided tries (state 10): three wrong commands in the first try
    // of each, or nothing for a while in every try.
    std::function<void(ScriptApp&)> Scripted(Child kind) {
        struct Memory {
            int wrongLeft = 0;
            std::set<int> triedWrong;   // guided steps already tried wrongly
            int16_t lastStep = 0;
            bool idled = false;
            uint32_t since = 0;
            uint32_t last = 0;
            int stubbornLeft = 4;
            int16_t lastState = -1;
        };
        auto m = std::make_shared<Memory>();
        return [this, kind, m](ScriptApp& app) {
            TDorvaDemoContext* s = Lesson(app);
            TCangaroo* a = app.Animal();
            if (s && a && s->motion.State() != m->lastState && s->motion.State() == kStateSuccess)
                solved.push_back({s->family, s->scriptStep, s->exercise, s->placement, a->position, a->jumpCount,
                                  (a->flags & TCangaroo::AutoSolve) != 0});
            m->lastState = a ? s->motion.State() : -1;
            if (CloseDialogs(app)) return;
            if (!s || !a || !app.Quiet()) return;
            if (s->scriptStep != m->lastStep) {
                m->lastStep = s->scriptStep;
                m->idled = false;
                m->since = GameTicks();
            }
            if (!s->motion.Ready() || !Thought(m->last, 300)) return;
            int32_t target = s->placement.targetNumber;
            if (s->motion.State() == kStateStepping) {
                // Three wrong commands in the first try of every guided step.
                if (m->triedWrong.insert(s->family * 100 + s->scriptStep).second) m->wrongLeft = 3;
                if (kind == Child::Idle && !m->idled) {
                    if (GameTicks() - m->since < 10500) return;
                    m->idled = true;
                }
                if (kind == Child::Wrong && m->wrongLeft > 0) {
                    --m->wrongLeft;
                    PushKey(a->position < target ? SDLK_LEFT : SDLK_RIGHT);
                    return;
                }
                WalkAndConfirm(a, target);
                return;
            }
            if (s->motion.State() != kStateWaiting) return;
            if (kind == Child::Stubborn && s->family == 2 && s->scriptStep == 10 && m->stubbornLeft > 0 &&
                a->position != target) {
                --m->stubbornLeft;
                PushKey(SDLK_RETURN, 13);
                return;
            }
            if (s->answer && s->answer->editable && !(a->flags & TCangaroo::UseCommands)) {
                std::string text = std::to_string(s->exercise.c);
                for (char ch : text) PushKey(static_cast<SDLKey>(ch), static_cast<uint16_t>(ch));
                PushKey(SDLK_RETURN, 13);
                ++typedAnswers;
                return;
            }
            WalkAndConfirm(a, target);
        };
    }

    void Run(Child kind, std::initializer_list<int> families, unsigned seed = 1) {
        for (int f = 0; f < 4; ++f) settings.demoFamilies[f] = 0;
        settings.demoFamilies[3] = 1;
        for (int f : families) settings.demoFamilies[f - 1] = 1;
        before = settings;
        Play(Scripted(kind), seed);
    }

    void ExpectSettingsBack() {
        EXPECT_EQ(memcmp(&currentSettings, &before, sizeof before), 0) << "the pupil's record came back changed";
    }
};

// Family 1 at each stretch of the line: the texts follow the line's ends,
// the child counts up and down after the animal, nothing is logged and the
// record comes back whole.
TEST_F(Demo, CountingFamilyAtEveryStretch) {
    struct Case {
        int stretch, top, bottom;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {1, 10, 0, {70, 90, 110, 80, 100, 120}},
        {2, 20, 0, {410, 460, 110, 80, 100, 120}},
        {3, 20, 10, {410, 460, 110, 420, 440, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stretch " + std::to_string(c.stretch));
        heard = Heard();
        settings.level1Stretch = c.stretch;
        Run(Child::Obedient, {1});
        EXPECT_EQ(heard.messages, c.messages) << Show(heard.messages);
        std::vector<std::vector<SoundClip>> phrases = {
            CountTo(c.top, 6), ChildCounts(c.top, 11), Clip(15), CountTo(c.bottom, 7), ChildCounts(c.bottom, 12), Clip(16)};
        EXPECT_EQ(heard.phrases, phrases) << Show(heard.phrases);
        EXPECT_TRUE(Journal().empty()) << Show(Journal());
        ExpectSettingsBack();
    }
}

// Three wrong commands: two hints, then the animal shows it again and the
// child tries once more; a child that waits hears the reminder.
TEST_F(Demo, CountingFamilyHintsAndReminders) {
    settings.level1Stretch = 1;
    Run(Child::Wrong, {1});
    std::vector<int> wrong = {70, 90, 130, 130, 160, 90, 110, 80, 100, 140, 140, 160, 100, 120};
    EXPECT_EQ(heard.messages, wrong) << Show(heard.messages);
    std::vector<SoundClip> hintUp = Chain({17, 11, 4}), hintDown = Chain({17, 12, 4});
    ASSERT_GE(heard.phrases.size(), 5u) << Show(heard.phrases);
    EXPECT_EQ(heard.phrases[2], hintUp);
    EXPECT_EQ(heard.phrases[4], WatchAgain(10));
    ExpectSettingsBack();

    heard = Heard();
    Run(Child::Idle, {1});
    std::vector<int> idle = {70, 90, 170, 110, 80, 100, 180, 120};
    EXPECT_EQ(heard.messages, idle) << Show(heard.messages);
    ASSERT_EQ(heard.phrases.size(), 8u) << Show(heard.phrases);
    EXPECT_EQ(heard.phrases[2], Idle(11, 10));
    EXPECT_EQ(heard.phrases[6], Idle(12, 0));
    EXPECT_TRUE(Journal().empty());
    ExpectSettingsBack();
}

// Only family 2: it starts with its own first step and ends after its last;
// the division help runs its explanations in order.
TEST_F(Demo, OperationsFamilyAlone) {
    Run(Child::Obedient, {2});
    std::vector<int> messages = {190, 200, 210, 190, 330, 220, 230, 230, 120};
    EXPECT_EQ(heard.messages, messages) << Show(heard.messages);
    ASSERT_GE(heard.phrases.size(), 6u) << Show(heard.phrases);
    EXPECT_EQ(heard.phrases[0], Clip(21));
    EXPECT_EQ(heard.phrases[1], Clip(22));
    EXPECT_EQ(heard.phrases[4], Clip(40)) << "the first part of the division help";
    EXPECT_EQ(heard.phrases.back(), Clip(16));
    EXPECT_TRUE(Journal().empty());
    ExpectSettingsBack();
}

// The wrong child in family 2: hints by where the animal stands, and after
// three the addition is shown again before the child's new try.
TEST_F(Demo, OperationsFamilyWrongCommands) {
    Run(Child::Wrong, {2});
    ASSERT_GE(heard.messages.size(), 6u) << Show(heard.messages);
    std::vector<int> start(heard.messages.begin(), heard.messages.begin() + 6);
    EXPECT_EQ(start, (std::vector<int>{190, 200, 130, 130, 160, 200})) << Show(heard.messages);
    EXPECT_EQ(heard.messages.back(), 120);
    ExpectSettingsBack();
}

// Family 3 ends with the child's typed answer, right at the first try.
TEST_F(Demo, TourEndsWithATypedAnswer) {
    Run(Child::Obedient, {3});
    EXPECT_EQ(heard.messages, (std::vector<int>{270, 280, 290})) << Show(heard.messages);
    EXPECT_EQ(typedAnswers, 1);
    ASSERT_FALSE(heard.phrases.empty());
    EXPECT_EQ(heard.phrases.back(), Chain({35, 36}));
    EXPECT_TRUE(Journal().empty());
    ExpectSettingsBack();
}

// All three families one after the other.
TEST_F(Demo, AllFamiliesInTurn) {
    settings.level1Stretch = 1;
    Run(Child::Obedient, {1, 2, 3});
    std::vector<int> messages = {70, 90, 110, 80, 100, 110, 190, 200, 210, 190, 330, 220, 230, 230, 270, 280, 290};
    EXPECT_EQ(heard.messages, messages) << Show(heard.messages);
    EXPECT_TRUE(Journal().empty());
    ExpectSettingsBack();
}

// However the lesson ends in the middle, the record comes back byte for
// byte: the exit question answered yes, or the program quit with Ctrl+Q.
TEST_F(Demo, SettingsComeBackWhenLeftInTheMiddle) {
    for (SDLKey key : {SDLK_ESCAPE, SDLK_q}) {
        SCOPED_TRACE(key == SDLK_ESCAPE ? "Esc and yes" : "Ctrl+Q");
        heard = Heard();
        for (int f = 0; f < 4; ++f) settings.demoFamilies[f] = 1;
        before = settings;
        bool left = false;
        Play([&](ScriptApp& app) {
            if (CloseDialogs(app)) return;
            TDorvaDemoContext* s = Lesson(app);
            if (!s || left || !app.Quiet()) return;
            // In the middle of the child's first guided try.
            if (s->animal && s->motion.State() == kStateStepping) {
                left = true;
                EXPECT_NE(memcmp(&s->settings, &before, sizeof before), 0) << "the lesson uses its own difficulty";
                EXPECT_EQ(memcmp(&currentSettings, &before, sizeof before), 0) << "in its own copy";
                if (key == SDLK_ESCAPE)
                    PushKey(SDLK_ESCAPE, 27);
                else
                    PushKey(SDLK_q, 'q', KMOD_LCTRL);
            }
        });
        EXPECT_TRUE(left);
        EXPECT_TRUE(Journal().empty()) << Show(Journal());
        ExpectSettingsBack();
    }
}

// Every exercise the lesson shows or lets the child solve, in every family:
// right arithmetic, laid on the line as its operation goes, the animal at
// its end (a division jumps back from the dividend, counting the quotient).
TEST_F(Demo, EveryExerciseOfTheLessonIsARealOne) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        solved.clear();
        settings.level1Stretch = 2;
        Run(Child::Obedient, {1, 2, 3}, seed);
        std::set<int> families, operations;
        for (const Solved& x : solved) {
            families.insert(x.family);
            if (x.family > 1) operations.insert(x.exercise.operation);
            EXPECT_EQ(Fault(x), "") << Show(x);
        }
        EXPECT_EQ(families, (std::set<int>{1, 2, 3, 4}));
        for (int op : {OpAdd, OpSub, OpMul, OpDiv}) EXPECT_EQ(operations.count(op), 1u) << "operation " << op;
        TearDown();
        SetUp();
    }
}

// Family 2, the multiplication with the buttons: after the third mistake
// the animal shows how (message 50, then 60), and after the fourth too, as
// message 50 says.
TEST_F(Demo, FamilyTwoShowsHowAfterEveryHelpMessage) {
    Run(Child::Stubborn, {2});
    std::vector<int> messages = {190, 200, 210, 190, 330, 220, 230, 250, 250, 50, 60, 50, 60, 230, 120};
    EXPECT_EQ(heard.messages, messages) << Show(heard.messages);
    int shown = 0;
    for (const Solved& x : solved) {
        EXPECT_EQ(Fault(x), "") << Show(x);
        shown += x.family == 2 && x.step == 10 && x.byItself;
    }
    EXPECT_EQ(shown, 2) << "the animal showed the multiplication after each help message";
    ExpectSettingsBack();
}

// "Yes" to the exit question asked while a result blinks leaves the lesson
// as it leaves a game: nothing more is said or shown.
TEST_F(Demo, YesDuringTheResultFlashLeavesTheLesson) {
    for (int f = 0; f < 4; ++f) settings.demoFamilies[f] = 0;
    settings.demoFamilies[2] = settings.demoFamilies[3] = 1;
    before = settings;
    bool asked = false;
    auto obedient = Scripted(Child::Obedient);
    Play([&](ScriptApp& app) {
        TDorvaDemoContext* s = Lesson(app);
        // The first flash: the addition of the tour has been solved.
        if (!asked && s && ModalDepth() == 1 && s->scriptStep == 2 && app.Quiet()) {
            asked = true;
            PushKey(SDLK_ESCAPE, 27);
            return;
        }
        obedient(app);   // Enter on the question: yes
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(heard.messages, (std::vector<int>{270})) << Show(heard.messages);
    EXPECT_EQ(typedAnswers, 0);
    ExpectSettingsBack();
}

// The lesson's exercises: within its difficulty, never with a 1 for an
// operand, and in family 2 never at the range's end; settings that allow
// nothing else still give an exercise.
TEST(DemoExercises, DrawnWithinTheLessonsDifficulty) {
    struct Case {
        const char* name;
        int family, op;
        uint8_t divisors[10];
        bool onlyDull;
    };
    const Case cases[] = {
        {"family 2 addition", 2, OpAdd, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        {"family 2 multiplication", 2, OpMul, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        {"family 2 division", 2, OpDiv, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        {"family 3 division", 3, OpDiv, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        {"only the divisor 1", 2, OpDiv, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentSettings = defaultSettings;
        memcpy(currentSettings.divisors, c.divisors, sizeof c.divisors);
        for (int op = 0; op < 5; ++op) {
            currentSettings.opEnabled[op] = op == c.op;
            currentSettings.rangeMin[op] = 0;
            currentSettings.rangeMax[op] = 20;
        }
        currentSettings.level = c.family;
        TDorvaDemoContext lesson(currentSettings);
        lesson.family = static_cast<int16_t>(c.family);
        std::srand(7);
        int onesOrEnds = 0;
        const int draws = c.onlyDull ? 3 : 300;
        for (int i = 0; i < draws; ++i) {
            lesson.PrepareExercise();
            ASSERT_EQ(lesson.exercise.operation, c.op);
            ASSERT_GE(lesson.exercise.a, 0);
            ASSERT_LE(lesson.exercise.c, 20);
            if (lesson.exercise.a == 1 || lesson.exercise.b == 1 || (c.family == 2 && lesson.exercise.c == 20)) ++onesOrEnds;
        }
        if (c.onlyDull)
            EXPECT_EQ(onesOrEnds, draws) << "nothing else exists, and the search ends";
        else
            EXPECT_EQ(onesOrEnds, 0);
    }
    currentSettings = defaultSettings;
}

}  // namespace
