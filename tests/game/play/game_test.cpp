// Whole games played by a scripted child on the real program objects and
// data (see gamescript.h); each path ends with the journal compared byte
// for byte with the records the game must have written.
#include "tests/game/gamescript.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "game/controls/answerfield.h"
#include "game/controls/cont.h"
#include "game/scene/counterbubble.h"
#include "game/scene/numberline.h"
#include "game/scene/speech.h"
#include "game/scene/tree.h"
#include "platform/config.h"
#include "platform/frame.h"

using namespace gamescript;

namespace {

// Only one operation, small numbers.
UserSettings Only(UserSettings s, int op) {
    for (int i = 0; i < 5; ++i) s.opEnabled[i] = i == op;
    s.rangeMin[0] = s.rangeMin[1] = 0;
    for (int i = 0; i < 5; ++i) s.rangeMax[i] = 20;
    s.maxStep[0] = s.maxStep[1] = 5;
    return s;
}

// What the child does between the moves of a script: closes whatever
// dialog a nested loop shows (continue, help messages) with Enter.
bool CloseDialogs(const ScriptApp& app) {
    if (ModalDepth() == 0) return false;
    if (app.Quiet()) PushKey(SDLK_RETURN, 13);
    return true;
}

// When an answer is given the journal takes the time since the exercise
// started: the watch is armed with the key that answers and reads the game
// clock at the first sight of the animal out of its waiting state (the
// clock has not moved since the answer was logged).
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

// The child thinks a while before each move: answers take whole seconds.
bool Thought(uint32_t& last, uint32_t ms = 1300) {
    if (GameTicks() - last < ms) return false;
    last = GameTicks();
    return true;
}

// The exercise as the script found it when it first saw the screen.
struct Seen {
    bool valid = false;
    int32_t a = 0, b = 0, c = 0, target = 0;
    int16_t operation = 0;
    std::string line;
    void Take(const TDorvaContext* s) {
        valid = true;
        a = s->exercise.a;
        b = s->exercise.b;
        c = s->exercise.c;
        operation = s->exercise.operation;
        line = s->exercise.line;
        target = s->placement.targetNumber;
    }
};

// Moves the animal one step towards `goal` or confirms when it is there
// (arming the watch).
void WalkAndConfirm(TCangaroo* a, int32_t goal, AnswerWatch* watch = nullptr) {
    if (a->position < goal) {
        PushKey(SDLK_RIGHT);
    } else if (a->position > goal) {
        PushKey(SDLK_LEFT);
    } else {
        PushKey(SDLK_RETURN, 13);
        if (watch) watch->armed = true;
    }
}

}  // namespace

class Game : public GameTest {};

// Level 2: the child walks an addition to its result with the arrow keys
// and confirms; the only exercise of the game ends it with command 7.
TEST_F(Game, LevelTwoAdditionSolvedWithTheCommands) {
    settings = Only(settings, OpAdd);
    settings.level = 2;
    settings.exercisesPerGame = 1;
    Seen seen;
    AnswerWatch watch;
    uint32_t last = 0;
    int successes = 0;
    int16_t lastState = 0;
    Play([&](ScriptApp& app) {
        if (CloseDialogs(app)) return;
        TDorvaContext* s = app.Screen();
        TCangaroo* a = app.Animal();
        if (!s || !a) return;
        if (!seen.valid) seen.Take(s);
        watch.Look(s, a);
        if (s->motion.State() == kStateSuccess && lastState != kStateSuccess) ++successes;
        lastState = s->motion.State();
        if (s->motion.State() == kStateWaiting && s->motion.Ready() && app.Quiet() && Thought(last)) WalkAndConfirm(a, seen.target, &watch);
    });
    ASSERT_TRUE(seen.valid);
    EXPECT_EQ(seen.c, seen.a + seen.b);
    EXPECT_EQ(successes, 1);
    ASSERT_EQ(watch.times.size(), 1u);
    EXPECT_GE(watch.times[0], 1000u * seen.b) << "the child thought before every move";
    std::vector<Record> expected = StartRecords(2);
    expected.push_back(ExerciseRecord(seen.line));
    expected.push_back(Answer(seen.c));
    expected.push_back(AnswerTime(watch.times[0]));
    EXPECT_EQ(Show(Journal()), Show(expected));
}

// Three wrong answers: help message 50, the animal solves the exercise by
// itself (with the buttons), message 60, the same exercise again; the
// fourth wrong answer moves on.
TEST_F(Game, MistakesEscalateToHelpThenMoveOn) {
    settings = Only(settings, OpAdd);
    settings.level = 2;
    settings.exercisesPerGame = 1;
    Seen seen;
    AnswerWatch watch;
    uint32_t last = 0;
    std::vector<int32_t> answers;
    bool selfSolved = false, shown = false;
    int exercisesDrawn = 0, messages = 0;
    std::string lastLine;
    bool inModal = false;
    Play([&](ScriptApp& app) {
        if (ModalDepth() > 0 && !inModal) ++messages;
        inModal = ModalDepth() > 0;
        if (CloseDialogs(app)) return;
        TDorvaContext* s = app.Screen();
        TCangaroo* a = app.Animal();
        if (!s || !a) return;
        if (!seen.valid) seen.Take(s);
        watch.Look(s, a);
        if (lastLine != s->exercise.line) {
            lastLine = s->exercise.line;
            ++exercisesDrawn;
        }
        if (s->motion.State() == kStateSuccess && (a->flags & TCangaroo::AutoSolve)) selfSolved = a->position == seen.target;
        if (s->motion.State() == kStateShown) shown = true;
        // The child always confirms the start number: wrong every time.
        if (s->motion.State() == kStateWaiting && s->motion.Ready() && app.Quiet() && Thought(last)) {
            PushKey(SDLK_RETURN, 13);
            watch.armed = true;
            answers.push_back(a->position);
        }
    });
    ASSERT_TRUE(seen.valid);
    EXPECT_TRUE(selfSolved) << "after the third mistake the animal walks to the result";
    EXPECT_TRUE(shown);
    EXPECT_EQ(exercisesDrawn, 1) << "the repeated exercise is the same one";
    EXPECT_EQ(messages, 3) << "help message 50, message 60, the continue dialog";
    ASSERT_EQ(watch.times.size(), 4u);
    std::vector<Record> expected = StartRecords(2);
    expected.push_back(ExerciseRecord(seen.line));
    for (size_t i = 0; i < watch.times.size(); ++i) {
        expected.push_back(Answer(answers[i]));
        expected.push_back(AnswerTime(watch.times[i]));
    }
    EXPECT_EQ(Show(Journal()), Show(expected));
}

// Level 4: a wrong typed answer gives the mistake and the help button; the
// right one makes the animal show the jumps; the next exercise is given up
// with the help button and answered with the buttons.
TEST_F(Game, LevelFourTypedAnswersAndTheSwitchToTheButtons) {
    settings = Only(settings, OpAdd);
    settings.level = 4;
    settings.exercisesPerGame = 2;
    std::vector<Record> expected = StartRecords(4);
    std::string lastLine;
    int exercise = 0;
    std::string typing;
    bool helpSeen = false, switched = false, walkedAlone = false;
    int32_t target = 0;
    AnswerWatch watch;
    uint32_t last = 0;
    std::vector<int32_t> answers;
    std::string buttonsText;
    Play([&](ScriptApp& app) {
        if (CloseDialogs(app)) return;
        TDorvaContext* s = app.Screen();
        TCangaroo* a = app.Animal();
        if (!s || !a) return;
        watch.Look(s, a);
        if (lastLine != s->exercise.line) {
            lastLine = s->exercise.line;
            ++exercise;
            answers.push_back(-1000);   // marks where the exercise record goes
            target = s->placement.targetNumber;
            last = GameTicks();
            buttonsText = GetText(12, 9);
        }
        if (s->motion.State() == kStateJumping && (a->flags & TCangaroo::AutoSolve)) walkedAlone = true;
        if (!app.Quiet()) return;
        if (!typing.empty()) {
            char ch = typing[0];
            typing.erase(0, 1);
            if (ch == '\r') {
                PushKey(SDLK_RETURN, 13);
                watch.armed = true;
            } else {
                PushKey(static_cast<SDLKey>(ch), static_cast<uint16_t>(ch));
            }
            return;
        }
        if (s->motion.State() != kStateWaiting || !s->motion.Ready() || !Thought(last)) return;
        if (a->flags & TCangaroo::UseCommands) {
            if (a->position == target) answers.push_back(a->position);
            WalkAndConfirm(a, target, &watch);
            return;
        }
        if (!s->answer || !s->answer->editable) return;
        auto type = [&](int32_t v) {
            typing = std::to_string(v) + "\r";
            answers.push_back(v);
        };
        if (s->motion.Mistakes() == 0) {
            type(s->exercise.c + 1);   // wrong first
        } else if (exercise == 1) {
            helpSeen = s->helpButton && s->helpButton->visible;
            type(s->exercise.c);
        } else if (!switched) {
            switched = true;
            PushKey(SDLK_a, 'a');   // the help button's hot key
            answers.push_back(-2000);   // the switch record goes here
        }
    });
    EXPECT_TRUE(helpSeen);
    EXPECT_TRUE(switched);
    EXPECT_TRUE(walkedAlone);
    EXPECT_EQ(exercise, 2);
    // Rebuild the expected journal in the order the child acted.
    std::vector<std::string> lines;
    size_t w = 0;
    int seenExercises = 0;
    std::vector<Record> journal = Journal();
    for (const Record& r : journal)
        if (r.kind == LogKindExercise) lines.push_back(std::string(reinterpret_cast<const char*>(r.data.data())));
    for (int32_t v : answers) {
        if (v == -1000) {
            ASSERT_LT(seenExercises, static_cast<int>(lines.size()));
            expected.push_back(ExerciseRecord(lines[seenExercises++]));
        } else if (v == -2000) {
            expected.push_back(Text(LogKindToButtons, buttonsText, 20));
        } else {
            ASSERT_LT(w, watch.times.size());
            expected.push_back(Answer(v));
            expected.push_back(AnswerTime(watch.times[w++]));
        }
    }
    EXPECT_EQ(w, watch.times.size());
    EXPECT_EQ(Show(journal), Show(expected));
}

// Level 1: the free walk; the tree follows the animal one apple at a time
// and confirming ends the game. No exercise and no answer is written.
TEST_F(Game, LevelOneFreeWalkWithTheTree) {
    settings.level = 1;
    settings.level1Stretch = 1;
    int moves = 0;
    int mismatchesAfterSettling = 0;
    int maxApples = 0;
    Play([&](ScriptApp& app) {
        if (CloseDialogs(app)) return;
        TDorvaContext* s = app.Screen();
        TCangaroo* a = app.Animal();
        if (!s || !a || !s->tree) return;
        maxApples = std::max<int>(maxApples, s->tree->appleCount);
        if (s->motion.State() != kStateWaiting || !s->motion.Ready() || !app.Quiet()) return;
        if (s->tree->motion != TTree::kNoMotion) return;
        if (s->tree->appleCount != a->position) return;   // still following
        if (moves < 4) {
            ++moves;
            PushKey(SDLK_RIGHT);
        } else if (moves == 4) {
            ++moves;
            PushKey(SDLK_LEFT);   // turns around
        } else if (moves == 5) {
            ++moves;
            PushKey(SDLK_LEFT);
        } else {
            if (s->tree->appleCount != a->position) ++mismatchesAfterSettling;
            PushKey(SDLK_RETURN, 13);
        }
    });
    EXPECT_EQ(moves, 6);
    EXPECT_EQ(maxApples, 4);
    EXPECT_EQ(mismatchesAfterSettling, 0);
    EXPECT_EQ(Show(Journal()), Show(StartRecords(1)));
}

// Division with remainder: the bubble opens after every jump with the
// number of jumps, whatever showJumpCounter says; the answer is the number
// of jumps.
TEST_F(Game, DivisionWithRemainderCountsEveryJump) {
    settings = Only(settings, OpDivRem);
    settings.showJumpCounter = 0;
    for (int k = 0; k < 10; ++k) settings.remDivisors[k] = k == 2;   // divisor 3
    settings.level = 3;
    settings.exercisesPerGame = 1;
    Seen seen;
    std::vector<int32_t> bubbleValues;
    bool counting = false;
    AnswerWatch watch;
    uint32_t last = 0;
    Play([&](ScriptApp& app) {
        if (CloseDialogs(app)) return;
        TDorvaContext* s = app.Screen();
        TCangaroo* a = app.Animal();
        if (!s || !a) return;
        if (!seen.valid) seen.Take(s);
        watch.Look(s, a);
        if (s->motion.State() == kStateCounting && !counting && a->bubble) {
            counting = true;
            bubbleValues.push_back(a->bubble->value);
        }
        if (s->motion.State() != kStateCounting) counting = false;
        if (s->motion.State() == kStateWaiting && s->motion.Ready() && app.Quiet() && Thought(last))
            WalkAndConfirm(a, seen.target, &watch);
    });
    ASSERT_TRUE(seen.valid);
    EXPECT_EQ(seen.b, 3);
    EXPECT_GT(seen.a % 3, 0) << "the dividend of " << seen.line << " leaves a remainder";
    std::vector<int32_t> counts;
    for (int i = 1; i <= seen.c; ++i) counts.push_back(i);
    EXPECT_EQ(bubbleValues, counts);
    ASSERT_EQ(watch.times.size(), 1u);
    std::vector<Record> expected = StartRecords(3);
    expected.push_back(ExerciseRecord(seen.line));
    expected.push_back(Answer(seen.c));
    expected.push_back(AnswerTime(watch.times[0]));
    EXPECT_EQ(Show(Journal()), Show(expected));
}

// While an exercise waits for the child nothing reaches the display, frame
// after frame; the first move sends frames again.
TEST_F(Game, AWaitingExerciseSendsNothingToTheDisplay) {
    settings = Only(settings, OpAdd);
    settings.level = 2;
    int phase = 0;
    long counted = 0, idleFrames = 0, movingFrames = 0;
    int32_t from = 0, to = 0;
    Play([&](ScriptApp& app) {
        TDorvaContext* s = app.Screen();
        TCangaroo* a = app.Animal();
        if (!s || !a) return;
        if (phase == 0) {
            if (s->motion.State() != kStateWaiting || !s->motion.Ready() || GameTicks() - s->exerciseStart < 2000) return;
            SetFramePresenter([&] {
                bool sent = PresentFrame();
                if (sent) ++(phase == 1 ? idleFrames : movingFrames);
                return sent;
            });
            phase = 1;
        } else if (phase == 1 && ++counted == 500) {
            from = a->position;
            PushKey(SDLK_RIGHT);
            phase = 2;
        } else if (phase == 2 && ++counted == 600) {
            to = a->position;
            PostCommand(kCmdQuit);
            phase = 3;
        }
    });
    EXPECT_EQ(phase, 3);
    EXPECT_EQ(idleFrames, 0) << "frames sent during five quiet seconds";
    EXPECT_EQ(to, from + 1) << "one jump to the right";
    EXPECT_GE(movingFrames, 5) << "the jump is shown";
}

// Pause in the middle of a jump and in the middle of the bubble: nothing on
// screen moves while paused, and each motion ends exactly the paused time
// later than in the same game without the pause.
TEST_F(Game, PauseFreezesTheJumpAndTheBubbleForThePausedTime) {
    const uint32_t kPausedMs = 1230;
    struct Times {
        uint32_t jumpStart = 0, landed = 0, bubbleOpen = 0;
        uint32_t pausedAtLanding = 0, pausedAtOpen = 0;   // game clock behind the real one
        bool frozen = true;
        int pauses = 0;
    };
    auto run = [&](bool pausing) {
        settings = Only(defaultSettings, OpAdd);
        settings.logExercises = 1;
        settings.musicOn = 0;
        settings.level = 2;
        settings.exercisesPerGame = 1;
        settings.showJumpCounter = 1;
        Times t;
        uint32_t pauseEnds = 0;
        bool holding = false;
        int32_t x = 0, y = 0, frame = 0;
        Seen seen;
        Play([&](ScriptApp& app) {
            TDorvaContext* s = app.Screen();
            TCangaroo* a = app.Animal();
            if (holding) {
                if (ModalDepth() > 0 && a && (a->x != x || a->y != y || a->frame != frame)) t.frozen = false;
                if (now >= pauseEnds && ModalDepth() > 0 && app.Quiet()) {
                    PushKey(SDLK_PAUSE);
                    holding = false;
                }
                return;
            }
            if (CloseDialogs(app)) return;
            if (!s || !a) return;
            if (!seen.valid) seen.Take(s);
            auto pause = [&] {
                PushKey(SDLK_PAUSE);
                holding = true;
                ++t.pauses;
                pauseEnds = now + kPausedMs;
                x = a->x;
                y = a->y;
                frame = a->frame;
            };
            if (s->motion.State() == kStateJumping && a->jumping && !t.jumpStart) t.jumpStart = now;
            if (pausing && t.pauses == 0 && a->jumping && a->jumpStep == 1 && app.Quiet()) return pause();
            if (s->motion.State() == kStateCounting && !t.landed) {
                t.landed = now;
                t.pausedAtLanding = now - GameTicks();
            }
            if (pausing && t.pauses == 1 && s->motion.State() == kStateCounting && a->bubble && a->bubble->step == 3 && app.Quiet())
                return pause();
            if (t.landed && !t.bubbleOpen && s->motion.State() == kStateWaiting) {
                t.bubbleOpen = now;
                t.pausedAtOpen = now - GameTicks();
            }
            if (s->motion.State() == kStateWaiting && s->motion.Ready() && app.Quiet())
                WalkAndConfirm(a, t.jumpStart ? seen.target : a->position + 1);
        });
        return t;
    };
    Times plain = run(false);
    TearDown();
    SetUp();
    Times paused = run(true);
    ASSERT_GT(plain.landed, plain.jumpStart);
    ASSERT_GT(plain.bubbleOpen, plain.landed);
    ASSERT_EQ(paused.pauses, 2);
    EXPECT_TRUE(paused.frozen);
    EXPECT_EQ(plain.pausedAtOpen, 0u);
    EXPECT_GE(paused.pausedAtLanding, kPausedMs);
    EXPECT_EQ((paused.landed - paused.jumpStart) - (plain.landed - plain.jumpStart), paused.pausedAtLanding)
        << "the jump ends the paused time later";
    EXPECT_GE(paused.pausedAtOpen - paused.pausedAtLanding, kPausedMs);
    EXPECT_EQ((paused.bubbleOpen - paused.landed) - (plain.bubbleOpen - plain.landed),
              paused.pausedAtOpen - paused.pausedAtLanding)
        << "the bubble opens the paused time later";
}

// A game left while its exercise was marked for repetition: the next game
// draws an exercise of its own (and writes it), and every exercise's line
// scrolls within the range of its own operation.
TEST_F(Game, EveryGameAndExerciseStartsFromItsOwnSettings) {
    settings = Only(settings, OpAdd);
    settings.opEnabled[OpSub] = 1;
    settings.rangeMin[OpSub] = -40;
    settings.rangeMax[OpSub] = 10;
    settings.level = 2;
    settings.exercisesPerGame = 4;
    int wrongRanges = 0, games = 0;
    auto child = [&](bool leaveMarked) {
        return [&, leaveMarked](ScriptApp& app) {
            if (CloseDialogs(app)) return;
            TDorvaContext* s = app.Screen();
            TCangaroo* a = app.Animal();
            if (!s || !a || !s->line) return;
            int op = s->exercise.operation;
            if (s->line->rangeMin != currentSettings.rangeMin[op] || s->line->rangeMax != currentSettings.rangeMax[op])
                ++wrongRanges;
            if (s->motion.State() != kStateWaiting || !s->motion.Ready() || !app.Quiet()) return;
            if (leaveMarked && s->exerciseCount == 2) {
                // The exercise is to be played again, and the child leaves.
                s->repeatExercise = 1;
                PushKey(SDLK_ESCAPE, 27);
                return;
            }
            WalkAndConfirm(a, s->placement.targetNumber);
        };
    };
    Play(child(true), 3);
    ++games;
    size_t firstGame = Journal().size();
    Play(child(false), 3);
    ++games;
    std::vector<Record> journal = Journal();
    ASSERT_GT(journal.size(), firstGame + 3);
    EXPECT_EQ(journal[firstGame + 3].kind, LogKindExercise) << "the second game draws its first exercise";
    EXPECT_EQ(journal[firstGame - 1].kind, LogKindGameLeft) << "the first game was left with the question";
    EXPECT_EQ(wrongRanges, 0);
    EXPECT_EQ(games, 2);
}

// A journal whose only entry claims more data than the file holds.
std::string DamagedJournal() {
    return std::string("DAT\x1a" "\x07\0\0\0" "\x09\0\0\0" "\xff\xff\xff\x7f" "garbage", 23);
}

// A logged game whose records cannot be kept tells the teacher so, once and
// with the reason; a journal mended before the first record is told once.
TEST_F(Game, TheTeacherIsToldOnceWhatBecomesOfTheResults) {
    auto spoilJournal = [](GameTest& t, const std::string& bytes) {
        mkdir(t.Path("DATA").c_str(), 0755);
        FILE* f = fopen(t.Path("DATA/USERS.DAT").c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    };
    struct Told {
        int title, text;
        const char* file;
    };
    // The texts as the string file has them (readable while the game runs).
    auto texts = [](const std::vector<Told>& told) {
        std::vector<std::string> out;
        for (const Told& m : told) {
            std::string t = GetText(12, m.text);
            if (m.file && t.find("%F") != std::string::npos) t.replace(t.find("%F"), 2, m.file);
            out.push_back(std::string(GetText(12, m.title)) + "|" + t);
        }
        return out;
    };
    const struct Case {
        const char* what;
        bool logged;
        std::function<void(GameTest&)> spoil;
        std::vector<Told> messages;
    } cases[] = {
        {"the journal cannot be opened", true,
         [](GameTest& t) {
             mkdir(t.Path("DATA").c_str(), 0755);
             mkdir(t.Path("DATA/USERS.DAT").c_str(), 0755);
         },
         {{20, 23, nullptr}}},
        {"the disk is full", true,
         [](GameTest& t) {
             mkdir(t.Path("DATA").c_str(), 0755);
             symlink("/dev/full", t.Path("DATA/USERS.DAT").c_str());
         },
         {{20, 22, nullptr}}},
        {"not logged", false,
         [](GameTest& t) {
             mkdir(t.Path("DATA").c_str(), 0755);
             mkdir(t.Path("DATA/USERS.DAT").c_str(), 0755);
         },
         {}},
        {"a torn journal", true, [&](GameTest& t) { spoilJournal(t, DamagedJournal()); }, {{24, 25, nullptr}}},
        {"not a journal", true, [&](GameTest& t) { spoilJournal(t, std::string(300, 'x')); },
         {{24, 26, "USERS-DAMAGED-1.DAT"}}},
    };
    std::vector<std::string> shown;
    SetJournalMessageWatcher([&](const TJournalMessage& m) {
        EXPECT_FALSE(m.title.empty() || m.text.empty()) << "texts of the string file";
        shown.push_back(m.title + "|" + m.text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        settings = Only(defaultSettings, OpAdd);
        settings.logExercises = c.logged ? 1 : 0;
        settings.level = 2;
        settings.exercisesPerGame = 3;
        c.spoil(*this);
        bool finished = false;
        std::vector<std::string> expected;
        Play([&](ScriptApp& app) {
            if (expected.empty()) expected = texts(c.messages);
            if (CloseDialogs(app)) return;
            TCangaroo* a = app.Animal();
            TDorvaContext* s = app.Screen();
            if (!s || !a) return;
            if (s->motion.State() == kStateFinished) finished = true;
            if (s->motion.State() == kStateWaiting && s->motion.Ready() && app.Quiet()) WalkAndConfirm(a, s->placement.targetNumber);
        });
        EXPECT_TRUE(finished);
        EXPECT_EQ(shown, expected);
        TearDown();
        SetUp();
    }
    SetJournalMessageWatcher(nullptr);
}

// Bad files around the game: it still runs a whole game, loses nothing that
// was stored and never crashes.
TEST_F(Game, BadFilesAroundTheGame) {
    const struct Case {
        const char* what;
        bool audio;
        std::function<void(GameTest&)> spoil;
        std::function<void(GameTest&)> check;
    } cases[] = {
        {"no ESERCIZI.TXT", false, [](GameTest& t) { std::remove(t.Path("ESERCIZI.TXT").c_str()); }, nullptr},
        {"a foreign ESERCIZI.TXT", false,
         [](GameTest& t) {
             std::remove(t.Path("ESERCIZI.TXT").c_str());
             FILE* f = fopen(t.Path("ESERCIZI.TXT").c_str(), "wb");
             std::string junk = "[%A|%B]%Z [[[ ]]]|\n%A%A%A [no end\n";
             junk += std::string(5000, 'x') + "\n";
             for (int i = 0; i < 300; ++i) junk += static_cast<char>(i * 37);
             fwrite(junk.data(), 1, junk.size(), f);
             fclose(f);
         },
         nullptr},
        {"no music file", true, [](GameTest& t) { t.settings.randomMusic = 0, t.settings.musicNumber = 9; }, nullptr},
        {"a damaged music file", true,
         [](GameTest& t) {
             std::remove(t.Path("music").c_str());
             mkdir(t.Path("music").c_str(), 0755);
             for (int n = 1; n <= 9; ++n) {
                 FILE* f = fopen(t.Path("music/Music" + std::to_string(n) + ".ogg").c_str(), "wb");
                 fputs("OggS this is not a stream", f);
                 fclose(f);
             }
         },
         nullptr},
        {"a damaged journal", false,
         [](GameTest& t) {
             mkdir(t.Path("DATA").c_str(), 0755);
             FILE* f = fopen(t.Path("DATA/USERS.DAT").c_str(), "wb");
             std::string bytes = DamagedJournal();
             fwrite(bytes.data(), 1, bytes.size(), f);
             fclose(f);
         },
         [](GameTest& t) {
             // The entry torn at the end is cut off; the game's records follow
             // where a report reads them.
             std::vector<Record> journal = t.Journal();
             ASSERT_FALSE(journal.empty());
             EXPECT_EQ(journal[0].kind, LogKindDate);
             EXPECT_EQ(journal.back().kind, LogKindAnswerTime);
         }},
        {"a journal that cannot be written", false,
         [](GameTest& t) {
             mkdir(t.Path("DATA").c_str(), 0755);
             mkdir(t.Path("DATA/USERS.DAT").c_str(), 0755);
         },
         [](GameTest& t) {
             TDataFile store((t.folder + "/").c_str(), sizeof(UserSettings));
             EXPECT_NE(store.FindUser("Anna"), nullptr) << "the profile is still there";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings = Only(defaultSettings, OpAdd);
        settings.logExercises = 1;
        settings.musicOn = 1;
        settings.level = 2;
        settings.exercisesPerGame = 1;
        audio = c.audio;
        c.spoil(*this);
        bool finished = false;
        Play([&](ScriptApp& app) {
            if (CloseDialogs(app)) return;
            TCangaroo* a = app.Animal();
            TDorvaContext* s = app.Screen();
            if (!s || !a) return;
            if (s->motion.State() == kStateFinished) finished = true;
            if (s->motion.State() == kStateWaiting && s->motion.Ready() && app.Quiet()) WalkAndConfirm(a, s->placement.targetNumber);
        });
        EXPECT_TRUE(finished);
        if (c.check) c.check(*this);
        TearDown();
        SetUp();
    }
}

// A quit during the result flash, however it is asked (Ctrl+Q, the
// window's close button, a signal of the system), ends the program at
// once: no continue dialog, no next exercise read aloud or logged.
TEST_F(Game, AQuitDuringTheResultFlashEndsTheProgramAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> quit;
    };
    const Case cases[] = {
        {"Ctrl+Q", [] { PushKey(SDLK_q, 'q', KMOD_LCTRL); }},
        {"window closed",
         [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         }},
        {"SIGTERM", [] { raise(SIGTERM); }},
        {"SIGINT", [] { raise(SIGINT); }},
        {"SIGHUP", [] { raise(SIGHUP); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings = Only(settings, OpAdd);
        settings.level = 3;
        settings.exercisesPerGame = 3;
        uint32_t last = 0, flashSince = 0;
        long quitAt = -1, endedAt = -1;
        int modalsAfterQuit = 0, phrasesAfterQuit = 0;
        bool inModal = false;
        SetSpeechWatcher([&](const TSoundChain&) { phrasesAfterQuit += quitAt >= 0; });
        Play([&](ScriptApp& app) {
            endedAt = app.iterations;
            bool modal = ModalDepth() > 0;
            if (modal && !inModal) {
                modalsAfterQuit += quitAt >= 0;
                flashSince = GameTicks();
            }
            inModal = modal;
            TDorvaContext* s = app.Screen();
            TCangaroo* a = app.Animal();
            if (!s || quitAt >= 0) return;
            // Well inside the flash of the first exercise.
            if (modal && s->exerciseDone && GameTicks() - flashSince > 1000) {
                quitAt = app.iterations;
                c.quit();
                return;
            }
            if (a && s->motion.State() == kStateWaiting && s->motion.Ready() && app.Quiet() && Thought(last, 300))
                WalkAndConfirm(a, s->placement.targetNumber);
        });
        SetSpeechWatcher(nullptr);
        ASSERT_GE(quitAt, 0) << "no result flash";
        EXPECT_LE(endedAt - quitAt, 5) << "the program went on after the quit";
        EXPECT_EQ(modalsAfterQuit, 0) << "a dialog opened after the quit";
        EXPECT_EQ(phrasesAfterQuit, 0) << "something was read aloud after the quit";
        int exercises = 0;
        for (const Record& r : Journal()) exercises += r.kind == LogKindExercise;
        EXPECT_EQ(exercises, 1);
        TearDown();
        SetUp();
    }
}

// Level 4 with division with remainder among other operations: the answer
// box stands where each exercise's layout writes the result.
TEST_F(Game, LevelFourAnswerBoxFollowsEachExercisesLayout) {
    settings = Only(settings, OpAdd);
    settings.opEnabled[OpDivRem] = 1;
    settings.level = 4;
    settings.exercisesPerGame = 8;
    std::set<int> operations;
    int misplaced = 0, checked = 0;
    int16_t lastCount = 0;
    uint32_t last = 0;
    Play([&](ScriptApp& app) {
        if (CloseDialogs(app)) return;
        TDorvaContext* s = app.Screen();
        TCangaroo* a = app.Animal();
        if (!s || !a || !s->answer || !s->answer->editable || s->motion.State() != kStateWaiting || !app.Quiet()) return;
        if (s->exerciseCount != lastCount) {
            lastCount = s->exerciseCount;
            operations.insert(s->exercise.operation);
            ++checked;
            if (s->answer->x != s->answerX || s->answer->y != s->answerY) ++misplaced;
        }
        if (!Thought(last, 300)) return;
        for (char ch : std::to_string(s->exercise.c)) PushKey(static_cast<SDLKey>(ch), static_cast<uint16_t>(ch));
        PushKey(SDLK_RETURN, 13);
    });
    EXPECT_EQ(operations, (std::set<int>{OpAdd, OpDivRem})) << "the game must mix both layouts";
    EXPECT_EQ(checked, 8);
    EXPECT_EQ(misplaced, 0);
}
