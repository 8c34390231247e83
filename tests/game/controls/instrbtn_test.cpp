// The instruction button: how its text is split into lines, how it is
// drawn, the focus mark following the pointer, and reading aloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "generated/archivegroups.h"
#include "tests/game/controlscreen.h"
#include "game/scene/animalmotion.h"
#include "game/scene/cangaroo.h"
#include "game/controls/controllink.h"
#include "game/controls/infomessage.h"
#include "game/controls/instrbtn.h"
#include "game/model/exercise.h"
#include "platform/font.h"

using namespace controltest;

namespace {

// Puts a real button on a test screen and checks it from outside. SetUp loads three faces and a
// font and fills the link with the exercise, animal and motion, then Build makes the button from
// them. The tests set a text with SetText, draw with Redraw, pass pointer events through Send, and
// compare line1, line2, the state bits and the pixels on the screen with what they expect. Avail
// and Width measure in the same font, so the split can be checked without fixed pixel numbers.
class InstrBtnTest : public ControlScreenAt {
protected:
    SDL_Surface* faces[3] = {};
    TFont* textFont = nullptr;
    TControlLink link;
    TCangaroo* animal = nullptr;
    TAnimalMotion motion;   // only its readiness: no sprite attached
    TInstrBtn* button = nullptr;

    void SetUp() override {
        ControlScreenAt::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before anything is loaded.
        if (IsSkipped()) return;
        link.exercise = &exercise;
        for (int i = 0; i < 3; ++i) faces[i] = LoadImage(nullptr, static_cast<uint16_t>(kGroupInstructionButton + ResolutionIndex), i);
        // Only the first face is required, because Build takes the button's size from it. TearDown
        // runs even when an assertion ends SetUp early, which is why the pointers start as null.
        ASSERT_NE(faces[0], nullptr);
        textFont = OpenFont(GameData("fonts/verdana.ttf").c_str(), ScaleToScreen(16));
        ASSERT_NE(textFont, nullptr);
        animal = new TCangaroo(2, TCangaroo::UseCommands);
        motion.Enter(kStateWaiting);
        link.animal = animal;
        link.motion = &motion;
        Build();
    }
    void TearDown() override {
        // The button goes first, since it was given pointers to the faces, the font and the link
        // that are released after it.
        delete button;
        delete animal;
        if (textFont) CloseFont(textFont);
        for (SDL_Surface* s : faces)
            if (s) SDL_FreeSurface(s);
        ControlScreenAt::TearDown();
    }
    // Over the place the exercise screen gives it: right of the home
    // picture, at the top of the bottom band.
    void Build() {
        delete button;
        // The corners are inclusive: a face 200 wide on a 640 screen gives x1 = 440 and x2 = 639.
        int x1 = screenWidth - faces[0]->w, y1 = screenHeight - ScaleToScreen(250);
        button = new TInstrBtn(x1, y1, screenWidth - 1, y1 + faces[0]->h - 1, faces[0], faces[1], faces[2], textFont,
                               &link);
    }
    // The + 1 turns inclusive corners into a width. The margins are read from the button each
    // time, so a test may change them and still get the right limit.
    int Avail() const { return button->x2 - button->x1 + 1 - button->leftMargin - button->rightMargin; }
    // HighlightedWidth is given no font, so the button's own font is set on the screen first.
    // Measured in another font, the result could not be compared with Avail().
    int Width(const char* s) {
        TTextState keep(env.scr);
        env.scr->font = textFont;
        return HighlightedWidth(s);
    }
    // The event is taken by value, so temporaries can be passed and whatever the handler changes
    // in it is lost.
    void Send(TEvent e) { button->HandleEvent(&e); }
};

TEST_P(InstrBtnTest, TextIsSplitAtTheLastBlankThatFits) {
    const char* texts[] = {
        "Start at 12 and make 3 jumps to the ~right~.",
        "Start at 40 and jump back in jumps of 7. How many jumps? What is left?",
        "Start at -100 and jump back to 0 in jumps of 10. How many jumps?",
        "Start at 0 and make 10 jumps of 10 to the ~right~ and then some more words",
        "Short",
        "",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        button->SetText(t);
        EXPECT_LE(Width(button->line1.c_str()), Avail());
        std::string text = t, one = button->line1;
        // A text that fits whole must leave line2 without a value, not with an empty string. The
        // empty text takes this path too.
        if (Width(t) <= Avail()) {
            EXPECT_FALSE(button->line2.has_value());
            EXPECT_EQ(one, text);
            continue;
        }
        ASSERT_TRUE(button->line2.has_value());
        std::string two = *button->line2;
        EXPECT_NE(two[0], ' ') << "a second line never starts with a blank";
        // The break lies at a blank (or a '~') and is the last one that fits.
        size_t at = one.size();
        ASSERT_TRUE(text[at] == ' ' || text[at] == '~');
        EXPECT_EQ(text.substr(0, at), one);
        // Takes the next place where the text could have been broken. If the prefix up to there is
        // already too wide, the chosen break was the last one possible; with no later place there
        // is nothing to compare.
        size_t next = text.find_first_of(" ~", at + 1);
        if (next != std::string::npos) {
            EXPECT_GT(Width(text.substr(0, next).c_str()), Avail());
        }
        size_t from = text.find_first_not_of(' ', at);
        bool carried = std::count(one.begin(), one.end(), '~') % 2 == 1;
        EXPECT_EQ(two, (carried ? "~" : "") + text.substr(from));
    }
}

// Every language's instructions with the widest numbers the settings allow
// fit the button's two lines.
TEST_P(InstrBtnTest, EveryLanguagesInstructionsFitTwoLines) {
    for (const char* code : {"", "lang/it/", "lang/de/", "lang/fr/", "lang/es/"}) {
        std::string path = GameData((std::string(code) + "ESERCIZI.TXT").c_str());
        LoadExerciseTexts(path.c_str());
        for (int op = 0; op < 5; ++op) {
            // Three values for each number give nine pairs per template; with five templates and
            // five languages that makes 225 texts, each named by the trace if it fails.
            for (int32_t a : {-100, 100, 1}) {
                for (int32_t b : {100, 1, -10}) {
                    std::string text = ComposeInstruction(ExerciseTemplate(op), a, b);
                    SCOPED_TRACE(path + ": " + text);
                    ASSERT_FALSE(text.empty());
                    button->SetText(text.c_str());
                    EXPECT_LE(Width(button->line1.c_str()), Avail());
                    if (button->line2) {
                        EXPECT_LE(Width(button->line2->c_str()), Avail()) << "cut at the bottom";
                    }
                }
            }
        }
    }
    ReleaseExerciseTexts();
}

TEST_P(InstrBtnTest, EdgeCasesOfTheSplit) {
    // Narrow the text area to a few letters so the cases are exact.
    int letter = Width("M");
    // Solves Avail() for the right margin. With a button 200 wide, a left margin of 20 and a
    // letter of 10, the margin becomes 100 and Avail() is 80, exactly eight letters.
    button->rightMargin = (button->x2 - button->x1 + 1) - button->leftMargin - 8 * letter;
    // The limit is eight M. In the first case two words take six M and a blank, while the third
    // word would make nine M, so the break falls before it. The last case has twelve M and no
    // blank, so it is cut into eight and four.
    struct Case {
        const char* text;
        const char* one;
        const char* two;
    } cases[] = {
        {"MMM MMM MMM", "MMM MMM", "MMM"},
        {"MMM    MMMMM", "MMM   ", "MMMMM"},        // the blanks after the break go
        {"MM ~MMM~ MMMM", "MM ~MMM~", "MMMM"},
        {"MMMMM ~MMMMM~", "MMMMM ", "~MMMMM~"},     // the '~' at the break opens line 2
        {"~MMM MMMMM~ M", "~MMM", "~MMMMM~ M"},     // a highlight across the break goes on
        {"MMMMMMMMMMMM", "MMMMMMMM", "MMMM"},       // no blank: cut where it stops fitting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        button->SetText(c.text);
        EXPECT_EQ(button->line1, c.one);
        ASSERT_TRUE(button->line2.has_value());
        EXPECT_EQ(*button->line2, c.two);
    }
}

TEST_P(InstrBtnTest, OneLineCentredTwoLinesAtTheirOffsetsHighlightInRed) {
    uint32_t black = Rgb(0, 0, 0), red = Rgb(255, 0, 0);
    int mid = (button->y1 + button->y2) / 2;
    // Counts pixels of one colour between the margins, in a band about one line high around
    // yCentre. The counts asked for are low: they show that text stands there, not how its letters
    // look.
    auto ink = [&](uint32_t colour, int yCentre) {
        int h = textFont->LineSkip() / 2;
        return Count(colour, button->x1 + button->leftMargin, yCentre - h, button->x2 - button->rightMargin,
                     yCentre + h);
    };
    button->SetText("Jump to the ~right~.");
    ASSERT_FALSE(button->line2.has_value());
    button->Redraw();
    EXPECT_GT(ink(black, mid), 20);
    EXPECT_GT(ink(red, mid), 8);
    // Nothing of the text left of its margin.
    EXPECT_EQ(Count(black, button->x1 + ScaleToScreen(10), mid - 2, button->x1 + button->leftMargin - 2, mid + 2), 0);

    button->SetText("Start at 40 and jump back in jumps of 7. How many jumps? What is left?");
    ASSERT_TRUE(button->line2.has_value());
    button->Redraw();
    // The first offset is measured down from the top edge and the second up from the bottom edge,
    // each to the middle of its line.
    EXPECT_GT(ink(black, button->y1 + button->firstLineOffset), 20);
    EXPECT_GT(ink(black, button->y2 - button->secondLineOffset), 20);
    // This text has no '~', so red here could only be left over from the text drawn before it.
    EXPECT_EQ(ink(red, mid), 0);
}

TEST_P(InstrBtnTest, TheFocusMarkFollowsThePointerUnlessTheAnimalSolvesAlone) {
    int cx = (button->x1 + button->x2) / 2, cy = (button->y1 + button->y2) / 2;
    EXPECT_TRUE(button->state & HoverFocus);
    Send(Mouse(cx, cy, 0));
    EXPECT_TRUE(button->state & Focused);
    Send(Mouse(2, 2, 0));
    EXPECT_FALSE(button->state & Focused);
    // The flag is consulted while events are handled: the same button stops taking the focus when
    // it is set and takes it again once it is cleared, without being rebuilt.
    animal->flags |= TCangaroo::AutoSolve;
    Send(Mouse(cx, cy, 0));
    EXPECT_FALSE(button->state & Focused);
    animal->flags &= ~TCangaroo::AutoSolve;
    Send(Mouse(cx + 1, cy, 0));
    EXPECT_TRUE(button->state & Focused);

    currentSettings.control.switchControl = 1;
    // Unlike the animal's flag, the switch setting is tested on a new button, whose HoverFocus bit
    // must be missing from the start.
    Build();
    EXPECT_FALSE(button->state & HoverFocus);
    Send(Mouse(cx, cy, 0));
    EXPECT_FALSE(button->state & Focused);
}

TEST_P(InstrBtnTest, LosingTheFocusLeavesNoRingBehind) {
    button->SetText("Start at 3 and make 4 jumps to the ~right~.");
    button->Redraw();
    auto plain = env.Grab(button->x1, button->y1, button->x2, button->y2);
    int cx = (button->x1 + button->x2) / 2, cy = (button->y1 + button->y2) / 2;
    Send(Mouse(cx, cy, 0));
    ASSERT_TRUE(button->state & Focused);
    // The focus has to change some pixels, or the comparison after it is lost would pass without
    // proving anything.
    EXPECT_FALSE(env.Grab(button->x1, button->y1, button->x2, button->y2) == plain);
    Send(Mouse(2, 2, 0));
    EXPECT_TRUE(env.Grab(button->x1, button->y1, button->x2, button->y2) == plain);
}

// The screen paints the background anew and then sets the text: the button
// drawn after that must stand on the new background, exactly as a button
// that never stood on the old one, also after the focus ring came and went.
TEST_P(InstrBtnTest, ANewTextStandsOnTheBackgroundPaintedBeforeIt) {
    const char* text = "Start at 3 and make 4 jumps to the ~right~.";
    int cx = (button->x1 + button->x2) / 2, cy = (button->y1 + button->y2) / 2;
    // Plays the screen's order of work: background, text, drawing, then the pointer entering and
    // leaving. The pixels are taken last, so anything the button saved from an earlier background
    // would show up in them.
    auto standing = [&](uint32_t background) {
        env.Clear(background);
        button->SetText(text);
        button->Redraw();
        Send(Mouse(cx, cy, 0));
        Send(Mouse(2, 2, 0));
        return env.Grab(button->x1, button->y1, button->x2, button->y2);
    };
    // The result is dropped on purpose; this round only gives the button an old background it
    // could wrongly keep.
    standing(Rgb(200, 40, 40));
    auto reused = standing(Rgb(40, 200, 40));
    Build();
    auto fresh = standing(Rgb(40, 200, 40));
    EXPECT_TRUE(reused == fresh);
    EXPECT_GT(Count(Rgb(40, 200, 40), button->x1, button->y1, button->x2, button->y2), 0)
        << "the background shows around the face";
}

TEST_P(InstrBtnTest, PressingReadsTheExerciseAloudOnlyWhenTheAnimalIsReady) {
    OpenVoice();
    SetExercise(0, 5, 3, 8);
    int cx = (button->x1 + button->x2) / 2, cy = (button->y1 + button->y2) / 2;
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "ready" : "busy");
        // Silence first, so that a sound still playing from before cannot be taken for this press.
        StopSounds();
        motion.Enter(ready ? kStateWaiting : kStatePause);
        Send(Mouse(cx, cy, 0));
        Send(Mouse(cx, cy, kMouseLeftPressed | kMouseLeftHeld));
        Send(Mouse(cx, cy, kMouseLeftReleased));
        EXPECT_EQ(SoundBusy(), ready);
        // The reading is started without posting a command, whether the animal is ready or busy.
        EXPECT_TRUE(TakeCommands().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, InstrBtnTest, ::testing::Values(640, 800, 1024));

}  // namespace
