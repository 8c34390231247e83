// The typed answer of level 4: its editing rules, when Enter gives a number,
// what it writes to the journal, and how it looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/datafile.h"
#include "tests/game/controlscreen.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "game/model/activitylog.h"
#include "game/controls/answerfield.h"
#include "game/controls/controllink.h"

using namespace controltest;

namespace {

// Keys as the child types them: characters, and named keys in braces.
std::vector<uint32_t> Keys(const std::string& s) {
    // A name in braces becomes one key code and everything else is sent as typed: "5{home}-" gives
    // '5', SDLK_HOME, '-'. Characters pass through unsigned char so that codes above 127 do not
    // turn into huge values.
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{') {
            out.push_back(static_cast<unsigned char>(s[i]));
            continue;
        }
        // Every '{' needs its '}', because the scan goes on from the closing brace. A name that is
        // not in the table adds no key at all, so a misspelt one silently shortens the sequence.
        size_t end = s.find('}', i);
        std::string name = s.substr(i + 1, end - i - 1);
        i = end;
        struct Named {
            const char* name;
            uint32_t code;
        } named[] = {{"bs", SDLK_BACKSPACE}, {"enter", SDLK_RETURN}, {"del", SDLK_DELETE}, {"right", SDLK_RIGHT},
                     {"left", SDLK_LEFT},     {"ins", SDLK_INSERT},  {"home", SDLK_HOME},  {"end", SDLK_END}};
        for (const Named& n : named)
            if (name == n.name) out.push_back(n.code);
    }
    return out;
}

// Each test gets a fresh field whose left edge is at x 200 and whose middle line is at y 400. The
// field works through the link, which the journal tests later fill in.
class AnswerFieldTest : public ControlScreen {
protected:
    TControlLink link;
    AnswerField* field = nullptr;
    void SetUp() override {
        ControlScreen::SetUp();
        // A skip in the base class only ends the base SetUp, so it has to be asked for here. The
        // field then stays null, which delete accepts in TearDown.
        if (IsSkipped()) return;
        field = new AnswerField(200, 400, env.font, &link);
    }
    void TearDown() override {
        // The field was given the font of the base fixture, so it goes before the base is torn
        // down.
        delete field;
        ControlScreen::TearDown();
    }
    // Returns whether the field used the key, and checks on every call that a used key has its
    // flags cleared, so that no other control acts on it as well.
    bool Press(uint32_t code, uint32_t flags = kKeyDown) {
        TEvent e = Key(flags, code);
        bool used = field->HandleEvent(&e);
        if (used) {
            EXPECT_EQ(e.keyFlags, 0u) << "a used key is cleared";
        }
        return used;
    }
    // Sends key-down events only; no test here needs the release for typing.
    void Type(const std::string& keys) {
        for (uint32_t k : Keys(keys)) Press(k);
    }
};

TEST_F(AnswerFieldTest, EditingRules) {
    struct Case {
        const char* keys;
        const char* text;
        int cursor;
    } cases[] = {
        {"1234", "123", 3},                 // the fourth digit is refused
        {"1-", "1", 1},                     // minus only at the start
        {"5{home}-", "-5", 1},
        {"--", "-", 1},                     // one minus
        {"-5{home}-", "-5", 0},
        {"13{left}2", "123", 2},            // insert mode
        {"13{ins}{left}2", "12", 2},        // overwrite mode
        {"123{home}4", "123", 0},           // full: nothing inserted, the cursor stays
        {"12{ins}{home}9", "92", 1},        // overwrite replaces
        {"{bs}", "", 0},
        {"12{bs}", "1", 1},
        {"123{left}{bs}", "13", 1},
        {"12{home}{del}", "2", 0},
        {"12{del}", "12", 2},               // nothing at the cursor
        {"1{right}{right}", "1", 1},        // one place after the last at most
        {"12{home}{end}", "12", 2},
        {"{left}", "", 0},
        {" 7", " 7", 2},                    // blanks are typed
        {"abc+", "", 0},                    // not for the field
    };
    // All cases share one field, and {ins} switches its mode, so insert mode is set again for
    // each. Traced for "12{ins}{home}9": the cursor goes to 0, the 9 replaces the 1 and the cursor
    // steps to 1, giving "92". No case holds an Enter, so done must stay 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        field->Reset();
        field->insertMode = 1;
        Type(c.keys);
        EXPECT_STREQ(field->text, c.text);
        EXPECT_EQ(field->cursor, c.cursor);
        EXPECT_EQ(field->done, 0);
    }
}

// Blanks before the number are accepted, but a blank inside or after it, a lone minus or blanks
// alone leave the field open. "-0" counts as 0 and "007" as 7.
TEST_F(AnswerFieldTest, EnterTakesOnlyAWholeNumber) {
    struct Case {
        const char* keys;
        bool done;
        int32_t value;
    } cases[] = {
        {"{enter}", false, 0},   {"1 2{enter}", false, 0}, {"12{enter}", true, 12},
        {" 7{enter}", true, 7},  {"7 {enter}", false, 0},  {"-{enter}", false, 0},
        {"-12{enter}", true, -12}, {"-0{enter}", true, 0}, {"  {enter}", false, 0},
        {"007{enter}", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        field->Reset();
        // An accepted Enter ends editing, so the field is made editable again before the next
        // case.
        field->editable = 1;
        Type(c.keys);
        EXPECT_EQ(field->done != 0, c.done);
        EXPECT_EQ(field->editable != 0, !c.done);
        // For a refused Enter the value column is only a filler and is not compared.
        if (c.done) {
            EXPECT_EQ(field->value, c.value);
        }
    }
}

TEST_F(AnswerFieldTest, WhichKeysCount) {
    EXPECT_TRUE(Press('4'));
    EXPECT_FALSE(Press('4', kKeyHeld));                 // held without a tick
    EXPECT_TRUE(Press('4', kKeyHeld | kKeyRepeat));     // a repeat tick types again
    EXPECT_FALSE(Press('4', kKeyUp));
    EXPECT_STREQ(field->text, "44");
    EXPECT_FALSE(Press('a'));
    EXPECT_FALSE(Press(SDLK_TAB));
    // A field that is not editable leaves even a digit unused, so the key stays available to
    // others.
    field->editable = 0;
    EXPECT_FALSE(Press('1'));
    EXPECT_STREQ(field->text, "44");
}

// Drawn on a plain background: the white box of four cells, the cursor,
// and the text in black.
TEST_F(AnswerFieldTest, Look) {
    uint32_t sky = Rgb(90, 160, 220), white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
    TTextState keep(env.scr);
    // The cell width and the half height are measured in the field's own font, so the expected
    // pixels follow the font. The box runs from 200 to 200 + 4 * w across and from 400 - h to 400
    // + h down.
    env.scr->font = env.font;
    int w = env.scr->TextWidth("0"), h = env.scr->LineSkip() / 2;
    Type("7");
    EXPECT_EQ(env.Px(200, 400 - h), white);                 // top-left of the box
    EXPECT_EQ(env.Px(200 + 4 * w, 400 + h), white);         // bottom-right
    EXPECT_EQ(env.Px(200 + 4 * w + 1, 400), sky);
    // After one digit the cursor is at 1, so its cell covers 200 + w to 200 + 2 * w - 1. Opposite
    // corners are black and the middle is white, which shows a frame and not a filled block.
    EXPECT_EQ(env.Px(200 + w, 400 - h), black);             // the insert cell at 1
    EXPECT_EQ(env.Px(200 + 2 * w - 1, 400 + h), black);
    EXPECT_EQ(env.Px(200 + w + w / 2, 400), white);         // hollow
    // The count stops one column before the cursor cell; otherwise the black frame would pass for
    // the digit.
    EXPECT_GT(Count(black, 200, 400 - h, 200 + w - 1, 400 + h), 5);   // the 7
    Press(SDLK_INSERT);   // overwrite: a bar under the cell
    EXPECT_EQ(env.Px(200 + w, 400 - h), white);
    EXPECT_EQ(env.Px(200 + w, 400 + h), black);
}

// Adds a real data file in a temporary folder with one current user, so the bytes the field writes
// can be read back from disk.
class AnswerJournal : public AnswerFieldTest {
protected:
    std::string dir;
    TDataFile* log = nullptr;
    void SetUp() override {
        AnswerFieldTest::SetUp();
        if (IsSkipped()) return;
        // mkdtemp writes the chosen name into this array, so it cannot be a string literal. The
        // slash added below lets file names be appended directly.
        char tmpl[] = "/tmp/dorva-answer-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        log = new TDataFile(dir.c_str(), 160);
        log->AddUser("Pupil", nullptr);
        log->SetCurrentUser("Pupil");
        link.journal = log;
    }
    void TearDown() override {
        // The link lets go of the journal before the file object is deleted, while the field still
        // exists. The folder name is empty if the test was skipped or the folder was not made, and
        // then there is nothing to remove.
        link.journal = nullptr;
        delete log;
        if (!dir.empty()) {
            EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
        }
        AnswerFieldTest::TearDown();
    }
    // A file that does not exist reads as empty, which is what the test for nothing written
    // expects. The int keeps a byte of 0xFF apart from EOF.
    std::vector<unsigned char> Journal() {
        std::vector<unsigned char> v;
        FILE* f = fopen((dir + "DATA/USERS.DAT").c_str(), "rb");
        if (!f) return v;
        for (int c; (c = fgetc(f)) != EOF;) v.push_back(static_cast<unsigned char>(c));
        fclose(f);
        return v;
    }
    // Appends a number as four bytes, lowest first: -4 becomes FC FF FF FF.
    static void Put(std::vector<unsigned char>& v, int32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(static_cast<uint32_t>(x) >> (8 * i)));
    }
};

TEST_F(AnswerJournal, TheAnswerAndItsTimeAreWrittenOnceOnEnter) {
    link.exerciseStart = Now();
    Type("-4");
    // The clock moves on 65000 milliseconds, one minute and five seconds, hence the text "0:1:5"
    // below.
    Now() += 65000;
    Type("{enter}");
    ASSERT_EQ(field->done, 1);
    Type("{enter}");   // no longer editable: nothing more
    // After the four opening bytes each record has three numbers and then its payload; the second
    // number is the kind and the third the payload's length in bytes, 4 for the answer and 10 for
    // the time.
    std::vector<unsigned char> expected = {'D', 'A', 'T', 0x1A};
    Put(expected, 1);
    Put(expected, LogKindAnswer);
    Put(expected, 4);
    Put(expected, -4);
    Put(expected, 1);
    Put(expected, LogKindAnswerTime);
    Put(expected, 10);
    // The explicit length keeps the five zero bytes after the five characters; without it the
    // string would end at the first zero.
    for (char c : std::string("0:1:5\0\0\0\0\0", 10)) expected.push_back(static_cast<unsigned char>(c));
    EXPECT_EQ(Journal(), expected);
}

TEST_F(AnswerJournal, NothingIsWrittenForARefusedEnterOrInTheDemonstration) {
    Type("1 2{enter}");
    // In the demonstration the same field accepts the number as usual, and only the writing is
    // left out.
    link.demonstration = 1;
    field->Reset();
    Type("12{enter}");
    EXPECT_EQ(field->done, 1);
    EXPECT_TRUE(Journal().empty());
}

}  // namespace
