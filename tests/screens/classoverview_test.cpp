// The class overview over the results archive, at the three sizes: the
// fixture class's cells (texts, scale colours, the weakest operation's
// frame), choosing a pupil by keyboard and mouse without reading the
// journal again, texts that fit, and the spreadsheet saved into the
// documents folder without replacing a file unasked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/model/classfixture.h"
#include "fakedesktop.h"
#include "menufixture.h"
#include "menuhelpers.h"
#include "game/model/exercise.h"
#include "screens/archive.h"
#include "screens/classoverview.h"
#include "screens/mainmenu.h"
#include "ui/stddialogs.h"

namespace menutest {
namespace {

// Checks the class overview dialog against a small fixture archive, once per screen width. Each
// test writes the fixture class, opens the dialog by the keys F9 and c, and compares the dialog's
// figures, table cells, chart pixels and saved files with what the fixture must give. The archive
// has to be written before Open, because the figures are read on opening and are not refreshed
// afterwards. The tests that save files also set up their folders and fake desktop programs before
// opening.
constexpr int32_t kSize = sizeof(UserSettings);

class ClassOverviewTest : public MenuTest, public ::testing::WithParamInterface<int> {
protected:
    TClassOverviewDialog* overview = nullptr;

    // The parameter is the screen width and the height follows at 4:3, so 640 gives 480 and 1024
    // gives 768.
    void SetUp() override { SetUpAt(GetParam(), GetParam() * 3 / 4); }

    // Goes through the archive dialog as a user would, so that dialog stays underneath and Esc
    // leads back to it. Settle comes last because the tests read pixels straight afterwards.
    void Open() {
        SetAbove(&root, new TMainMenuContext());
        Press(SDLK_F9);
        ASSERT_NE(TopAs<TArchiveDialog>(), nullptr);
        Press(SDLK_c, 'c');
        overview = TopAs<TClassOverviewDialog>();
        ASSERT_NE(overview, nullptr);
        Settle();
    }
    uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return screen->MapRGB(r, g, b); }
    void Shot(const std::string& name) {
        if (getenv("DORVA_SHOTS")) env.SaveBMP(name + "-" + std::to_string(GetParam()));
    }
};

TEST_P(ClassOverviewTest, TheFixtureClassCellByCell) {
    classfixture::Write("", kSize, &defaultSettings);
    Open();
    Shot("class-overview");
    TClassTable* t = overview->table;
    ASSERT_EQ(overview->figures.pupils.size(), 2u);
    // The text is the percentage with the number of exercises in brackets. band is an index into
    // kScaleBands: here 0% falls in band 0, 50% and 67% in band 1, 100% in band 3. One cell per
    // pupil is the weakest, the lowest percentage among the operations that have exercises.
    struct Cell {
        int row, op;
        const char* text;
        int band;    // -1: no exercises
        bool weakest;
    } cells[] = {
        {0, OpAdd, "0% (1)", 0, true},      {0, OpSub, "-", -1, false},  {0, OpMul, "67% (3)", 1, false},
        {0, OpDiv, "-", -1, false},         {0, OpDivRem, "-", -1, false},
        {1, OpAdd, "50% (2)", 1, false},    {1, OpSub, "0% (1)", 0, true}, {1, OpMul, "-", -1, false},
        {1, OpDiv, "100% (1)", 3, false},   {1, OpDivRem, "100% (1)", 3, false},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.op));
        const TOperationFigures& f = overview->figures.pupils[c.row].operations[c.op];
        EXPECT_EQ(TClassTable::CellText(f), c.text);
        TRect r;
        ASSERT_TRUE(t->CellRect(c.row, c.op, &r));
        uint32_t fill = c.band < 0 ? Rgb(0xE4, 0xE4, 0xE4)
                                   : Rgb(kScaleBands[c.band].r, kScaleBands[c.band].g, kScaleBands[c.band].b);
        // Four pixels in from the corner lies inside the frame, so this reads the fill; the corner
        // pixel itself is black only in a framed cell.
        EXPECT_EQ(env.Px(r.x1 + 4, r.y1 + 4), fill) << "the scale's colour";
        EXPECT_EQ(env.Px(r.x1, r.y1) == Rgb(0, 0, 0), c.weakest) << "the weakest operation is framed";
        t->UseFont();
        EXPECT_LE(screen->TextWidth(c.text), r.x2 - r.x1 - 6) << "the cell's text fits";
    }
    // The chart's legend names every operation in full.
    TRect plot = overview->chart->PlotArea();
    for (int op = 0; op < kOperationCount; ++op)
        EXPECT_LE(screen->TextWidth(GetText(9, 52 + op)), overview->chart->x2 - (plot.x2 + 16) - 26) << op;
    // The scale is not red against green: its ends differ in lightness too.
    auto light = [](const TScaleBand& b) { return 299 * b.r + 587 * b.g + 114 * b.b; };
    // The weights add up to 1000, so lightness runs from 0 to 255000 and the ends must differ by
    // more than 30 of 255 grey steps.
    EXPECT_GT(std::abs(light(kScaleBands[0]) - light(kScaleBands[kBandCount - 1])), 30000);
}

TEST_P(ClassOverviewTest, KeyboardAndMouseChooseThePupilWithoutReadingAgain) {
    classfixture::Write("", kSize, &defaultSettings);
    Open();
    EXPECT_EQ(overview->chosen, 0);
    TRect plot = overview->chart->PlotArea();
    std::vector<uint32_t> brunoChart = env.Grab(plot.x1, plot.y1, plot.x2, plot.y2);

    // Another game arrives meanwhile: the figures shown stay as they were read.
    {
        // The extra multiplication belongs to the first pupil, whose count would go from 3 to 4 if
        // the dialog read the journal again.
        TDataFile store(kSize);
        classfixture::Game(store, classfixture::kBruno, classfixture::Day(13, 3), 2);
        classfixture::Exercise(store, "2 x 2 = 4", {{4, 1000}});
    }
    Press(SDLK_DOWN);
    EXPECT_EQ(overview->chosen, 1);
    Settle();
    Shot("class-overview-zoe");
    EXPECT_NE(env.Grab(plot.x1, plot.y1, plot.x2, plot.y2), brunoChart) << "Zoë's chart";
    Press(SDLK_DOWN);
    EXPECT_EQ(overview->chosen, 1) << "stays on the last pupil";
    TRect name;
    // Column -1 is the pupil's name, to the left of the operation columns.
    ASSERT_TRUE(overview->table->CellRect(0, -1, &name));
    Click((name.x1 + name.x2) / 2, (name.y1 + name.y2) / 2);
    EXPECT_EQ(overview->chosen, 0);
    Settle();
    EXPECT_EQ(env.Grab(plot.x1, plot.y1, plot.x2, plot.y2), brunoChart) << "Bruno's chart again, unchanged";
    EXPECT_EQ(overview->figures.pupils[0].operations[OpMul].exercises, 3) << "not read again";
    Press(SDLK_ESCAPE);
    EXPECT_NE(TopAs<TArchiveDialog>(), nullptr);
}

TEST_P(ClassOverviewTest, TheSpreadsheetGoesToTheDocumentsFolderAndReplacesOnlyAfterYes) {
    classfixture::Write("", kSize, &defaultSettings);
    mkdir((dir + "fakes").c_str(), 0755);
    mkdir((dir + "home").c_str(), 0755);
    FakeDesktop desktop(dir + "fakes", {});   // no xdg-user-dir: the home folder
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", (dir + "home").c_str(), 1);
    Open();
    Press(SDLK_s, 's');
    ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
    std::string saved;
    // The message holds the caption, one separating character and the path; the + 1 skips the
    // separator.
    for (const std::string& t : Texts(TopDialog()))
        if (t.find(GetText(9, 43)) == 0) saved = t.substr(strlen(GetText(9, 43)) + 1);
    ASSERT_EQ(saved.rfind(dir + "home/dorva-class-", 0), 0u) << saved;
    // Without the leading folder this is a relative path, home/dorva-class- and so on, which both
    // ReadFile and fopen take below.
    std::string file = saved.substr(dir.size());
    EXPECT_EQ(ReadFile(file), classfixture::Csv());
    Press(SDLK_RETURN);

    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("mine", f);
    fclose(f);
    // No comes first, while the file still holds "mine"; after Yes there would be nothing left to
    // show that No kept it.
    for (SDLKey answer : {SDLK_n, SDLK_y}) {
        Press(SDLK_s, 's');
        ASSERT_NE(TopAs<TQueryDialog>(), nullptr) << "asks before replacing";
        Press(answer, static_cast<uint16_t>(answer));
        if (answer == SDLK_n) {
            EXPECT_EQ(ReadFile(file), "mine");
            EXPECT_EQ(TopDialog(), overview);
        } else {
            EXPECT_EQ(ReadFile(file), classfixture::Csv());
            EXPECT_NE(TopAs<TMessageDialog>(), nullptr);
            Press(SDLK_RETURN);
        }
    }
    setenv("HOME", oldHome.c_str(), 1);
}

// The page to print is written beside the spreadsheet and handed to the
// desktop's browser, the path as one argument (no shell between).
TEST_P(ClassOverviewTest, ThePageIsSavedAndOpenedInTheBrowser) {
    classfixture::Write("", kSize, &defaultSettings);
    mkdir((dir + "fakes").c_str(), 0755);
    mkdir((dir + "my docs").c_str(), 0755);
    FakeDesktop desktop(dir + "fakes", {"xdg-open"});
    // Written by hand because the ready-made fakes only record their calls and print nothing,
    // while this one must answer with a folder. The space in "my docs" is deliberate: a path split
    // by a shell would reach xdg-open as two arguments.
    FILE* f = fopen((dir + "fakes/xdg-user-dir").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "#!/bin/sh\n[ \"$1\" = DOCUMENTS ] && echo '%smy docs'\n", dir.c_str());
    fclose(f);
    chmod((dir + "fakes/xdg-user-dir").c_str(), 0755);
    Open();
    Press(SDLK_p, 'p');
    auto calls = desktop.Calls("xdg-open");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 1u);
    const std::string& path = calls[0][0];
    EXPECT_EQ(path.rfind(dir + "my docs/dorva-class-", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 5), ".html");
    EXPECT_NE(ReadFile(path.substr(dir.size())).find("<svg"), std::string::npos);
    ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
    EXPECT_TRUE(ShowsText(TopDialog(), std::string(GetText(9, 45)) + " " + path));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ClassOverviewTest, ::testing::Values(640, 800, 1024));

}  // namespace
}  // namespace menutest
