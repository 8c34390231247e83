// The music dialog: the pieces offered from the music list (at most nine,
// titles cut), random music hiding and showing them, and lists that are
// missing, empty or odd.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "menufixture.h"
#include "menuhelpers.h"
#include "screens/musicdialog.h"
#include "ui/selector.h"

namespace menutest {
namespace {

class MusicDialogTest : public MenuTest {
protected:
    TMusicDialog* music = nullptr;

    // A music folder of the test's own instead of the link to the real one,
    // so the lists written here never reach the built data.
    void SetUp() override {
        MenuTest::SetUp();
        unlink((dir + "music").c_str());
        ASSERT_EQ(mkdir((dir + "music").c_str(), 0755), 0);
    }
    void WriteList(const std::string& text) {
        FILE* f = fopen((dir + "music/Music.lst").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    void Open() {
        TMenuContext* menu = new TMenuContext();
        SetAbove(&root, menu);
        auto S = ScaleToScreen;
        music = new TMusicDialog(S(160), S(80), S(480), S(400));
        OpenDialog(menu, music);
        Settle();
    }
    std::vector<std::string> Pieces() {
        std::vector<std::string> out;
        for (TView* v = music->pieceGroup->FirstChild(); v; v = TGroup::Next(v))
            out.push_back(static_cast<TRadioButton*>(v)->text);
        return out;
    }
    bool PiecesShown() { return music->pieceGroup->state & Visible; }
};

TEST_F(MusicDialogTest, NineOfTwelvePiecesWithTheirTitlesCut) {
    std::string list;
    const std::string longTitle(200, 'L');
    for (int k = 1; k <= 12; ++k) {
        if (k == 2) list += "\r\n";   // an empty line is piece 2 without a title
        else if (k == 3) list += longTitle + "\r\n";
        else list += "Piece number " + std::to_string(k) + " with a long name\n";
    }
    WriteList(list);
    currentSettings.randomMusic = 0;
    currentSettings.musicNumber = 3;
    Open();
    std::vector<std::string> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(pieces[0], "~1~ Piece number 1 wit");
    EXPECT_EQ(pieces[1], "~2~ ");
    EXPECT_EQ(pieces[2], "~3~ " + std::string(18, 'L'));
    EXPECT_EQ(pieces[8], "~9~ Piece number 9 wit");
    EXPECT_EQ(DuplicateHotKey(music), "");
    // The titles fit their dialog.
    for (TView* v = music->pieceGroup->FirstChild(); v; v = TGroup::Next(v)) {
        EXPECT_LE(v->x2, music->x2);
        EXPECT_LE(v->y2, music->y2);
    }
    // A digit chooses its piece.
    Press(SDLK_7, '7');
    EXPECT_EQ(currentSettings.musicNumber, 7);
}

TEST_F(MusicDialogTest, RandomMusicHidesThePiecesAtOnce) {
    WriteList("Morning Meadow\nSoft Clouds\nLittle Stream\n");
    currentSettings.randomMusic = 1;
    currentSettings.musicNumber = 2;
    Open();
    EXPECT_FALSE(PiecesShown());
    Press(SDLK_1, '1');
    EXPECT_EQ(currentSettings.musicNumber, 2) << "a hidden piece cannot be chosen";
    Press(SDLK_r, 'r');   // random music off
    EXPECT_EQ(currentSettings.randomMusic, 0);
    EXPECT_TRUE(PiecesShown());
    TRadioButton* second = static_cast<TRadioButton*>(music->pieceGroup->children->At(1));
    EXPECT_TRUE(second->IsChecked()) << "the stored piece is chosen";
    Press(SDLK_3, '3');
    EXPECT_EQ(currentSettings.musicNumber, 3);
    Press(SDLK_r, 'r');
    EXPECT_TRUE(currentSettings.randomMusic);
    EXPECT_FALSE(PiecesShown());
    // Hidden, the pieces leave only the dialog's face where they were.
    TView* first = music->pieceGroup->FirstChild();
    std::vector<uint32_t> area = env.Grab(first->x1, first->y1, first->x2, first->y2);
    uint32_t face = RolePixel(kRoleFace);
    EXPECT_EQ(std::count(area.begin(), area.end(), face), static_cast<long>(area.size()));
}

TEST_F(MusicDialogTest, WithoutAListOnlyTheCheckBox) {
    for (const char* list : {static_cast<const char*>(nullptr), ""}) {
        if (list) WriteList(list);
        currentSettings.randomMusic = 0;
        Open();
        EXPECT_TRUE(Pieces().empty());
        Press(SDLK_r, 'r');
        EXPECT_EQ(currentSettings.randomMusic, 1);
        SetAbove(&root, nullptr);
    }
}

}  // namespace
}  // namespace menutest
