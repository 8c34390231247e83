// The title page at the three resolutions: its pictures, the raised title,
// Enter on to the main menu, the quit question; and the hot keys of every
// dialog of the menus being unique.
#include <gtest/gtest.h>

#include "menufixture.h"
#include "menuhelpers.h"
#include "screens/mainmenu.h"
#include "screens/options.h"
#include "screens/profiledialog.h"
#include "screens/projectmenu.h"
#include "ui/image.h"
#include "ui/stddialogs.h"

namespace menutest {
namespace {

class ProjectMenuTest : public MenuTest {};

TEST_F(ProjectMenuTest, PicturesAndTitleOfEachResolution) {
    const struct {
        int w, h;
        int bigW, smallW;   // widths of pictures 2r - 1 and 2r - 2 of group 6
    } sizes[] = {{640, 480, 558, 113}, {800, 600, 701, 143}, {1024, 768, 898, 185}};
    for (const auto& s : sizes) {
        SetAbove(&root, nullptr);
        MakeScreen(s.w, s.h);
        SetAbove(&root, new TProjectContext());
        TProjectDialog* title = TopAs<TProjectDialog>();
        ASSERT_NE(title, nullptr) << s.w;
        std::vector<TImage*> pictures;
        std::vector<TView*> all;
        Walk(title, all);
        for (TView* v : all)
            if (TImage* i = dynamic_cast<TImage*>(v)) pictures.push_back(i);
        ASSERT_EQ(pictures.size(), 2u);
        ASSERT_NE(pictures[0]->image, nullptr);
        ASSERT_NE(pictures[1]->image, nullptr);
        EXPECT_EQ(pictures[0]->image->w, s.bigW) << s.w;
        EXPECT_EQ(pictures[1]->image->w, s.smallW) << s.w;
        // The title is the face colour in white over grey edges, at the
        // middle of the top.
        std::vector<uint32_t> band = env.Grab(s.w / 4, ScaleToScreen(45) - 8, 3 * s.w / 4, ScaleToScreen(45) + 8);
        EXPECT_GT(std::count(band.begin(), band.end(), RolePixel(kRoleLight)), 50) << s.w;
        EXPECT_GT(std::count(band.begin(), band.end(), RolePixel(kRoleBlack)), 20) << s.w;
        EXPECT_EQ(title->current, title->enterButton);
        EXPECT_EQ(DuplicateHotKey(title), "");
    }
}

TEST_F(ProjectMenuTest, EnterLeadsToTheMainMenu) {
    SetAbove(&root, new TProjectContext());
    EXPECT_NE(TopAs<TProjectDialog>(), nullptr);
    Press(SDLK_RETURN);
    EXPECT_NE(dynamic_cast<TMainMenuContext*>(Top()), nullptr);
    EXPECT_NE(TopAs<TMainDialog>(), nullptr);
    EXPECT_EQ(root.above, Top()) << "the title page is gone";
}

TEST_F(ProjectMenuTest, EscapeAsksAndYesEnds) {
    SetAbove(&root, new TProjectContext());
    Press(SDLK_ESCAPE);
    ASSERT_NE(TopAs<TQueryDialog>(), nullptr);
    Press(SDLK_n, 'n');
    EXPECT_NE(TopAs<TProjectDialog>(), nullptr);
    EXPECT_FALSE(quit);
    Press(SDLK_ESCAPE);
    Press(SDLK_y, 'y');
    EXPECT_TRUE(quit);
}

TEST_F(ProjectMenuTest, MouseAloneReachesTheMainMenu) {
    SetAbove(&root, new TProjectContext());
    TProjectDialog* title = TopAs<TProjectDialog>();
    ASSERT_NE(title, nullptr);
    TView* b = title->enterButton;
    Click((b->x1 + b->x2) / 2, (b->y1 + b->y2) / 2);
    EXPECT_NE(TopAs<TMainDialog>(), nullptr);
}

TEST_F(ProjectMenuTest, EveryDialogOfTheMenusHasUniqueHotKeys) {
    SetAbove(&root, new TMainMenuContext());
    TMainDialog* menu = TopAs<TMainDialog>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(DuplicateHotKey(menu), "");
    Press(SDLK_F7);
    ASSERT_NE(TopAs<TProfileDialog>(), nullptr);
    EXPECT_EQ(DuplicateHotKey(TopDialog()), "");
    Press(SDLK_ESCAPE);
    Press(SDLK_F8);
    ASSERT_NE(TopAs<TOptionsDialog>(), nullptr);
    EXPECT_EQ(DuplicateHotKey(TopDialog()), "");
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

// At every resolution nothing is cut off and no text lies over a control,
// with the longest names a pupil can have.
TEST_F(ProjectMenuTest, EveryScreenFitsAtEveryResolution) {
    const int sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s[0]);
        SetAbove(&root, nullptr);
        MakeScreen(s[0], s[1]);
        SetAbove(&root, new TProjectContext());
        EXPECT_EQ(LayoutFaults(TopDialog()), "") << "title page";
        Press(SDLK_RETURN);
        EXPECT_EQ(LayoutFaults(TopDialog()), "") << "main menu";
        strcpy(currentUserName, "WWWWWWWWWWWWWWWWWWWW");
        Press(SDLK_F7);
        EXPECT_EQ(LayoutFaults(TopDialog()), "") << "users";
        Press(SDLK_s, 's');
        EXPECT_EQ(LayoutFaults(TopDialog()), "") << "stored";
        Press(SDLK_RETURN);
        Press(SDLK_l, 'l');
        EXPECT_EQ(LayoutFaults(TopDialog()), "") << "picker";
        Press(SDLK_ESCAPE);
        Press(SDLK_ESCAPE);
        Press(SDLK_F8);
        EXPECT_EQ(LayoutFaults(TopDialog()), "") << "options";
        Press(SDLK_ESCAPE);
    }
}

}  // namespace
}  // namespace menutest
