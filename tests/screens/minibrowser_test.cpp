// The help browser: the pages of the screens that open it, saving a text
// (an existing file, names that would leave the txt folder, a disk that
// refuses the text) and copying it to the clipboard.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>

#include "fakedesktop.h"
#include "menufixture.h"
#include "menuhelpers.h"
#include "screens/controldialog.h"
#include "screens/mainmenu.h"
#include "screens/minibrowser.h"
#include "screens/musicdialog.h"
#include "screens/options.h"
#include "screens/projectmenu.h"
#include "ui/htmlviewer.h"
#include "ui/inputline.h"
#include "ui/stddialogs.h"

namespace menutest {
namespace {

class MiniBrowserTest : public MenuTest {
protected:
    TMiniBrowser* browser = nullptr;
    const std::string report = "Zo\xEB - Game : 02/03/2024 - 10:11:12\r\nLevel - 2\r\n3 + 4 = 7\r\n";

    void SetUp() override {
        MenuTest::SetUp();
        if (IsSkipped()) return;
        FILE* f = fopen((dir + "report.txt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(report.data(), 1, report.size(), f);
        fclose(f);
        TMenuContext* menu = new TMenuContext();
        SetAbove(&root, menu);
        auto S = ScaleToScreen;
        browser = new TMiniBrowser(S(30), S(30), S(610), S(450), "Zo\xEB", (dir + "report.txt").c_str(),
                                   PlainText | CopyAndSave);
        OpenDialog(menu, browser);
        Settle();
    }

    // The saved text: the laid-out lines with CR LF.
    std::string Expected() {
        TStringList lines;
        browser->viewer->TextLines(lines);
        std::string s;
        for (int i = 0; i < lines.count; ++i) s += std::string(lines.StringAt(i)) + "\r\n";
        return s;
    }
    void Save(const std::string& name) {
        Press(SDLK_s, 's');
        ASSERT_NE(TopAs<TGetNameDialog>(), nullptr) << "the name is asked";
        Type(name);
        Press(SDLK_RETURN);
    }
    void ExpectMessage(int text, const std::string& body) {
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), GetText(9, text))) << "text (9, " << text << ")";
        EXPECT_TRUE(ShowsText(TopDialog(), body)) << body;
        Press(SDLK_RETURN);
        EXPECT_EQ(TopDialog(), browser);
    }
};

TEST_F(MiniBrowserTest, SavingUnderAnExistingNameAsksAndOnlyYesReplaces) {
    std::string path = dir + "txt/Notes.txt";
    Save("Notes");
    ExpectMessage(16, path);
    EXPECT_EQ(ReadFile("txt/Notes.txt"), Expected());
    EXPECT_EQ(Expected().substr(0, 4), "Zo\xEB ");

    FILE* f = fopen(path.c_str(), "wb");
    fputs("older text", f);
    fclose(f);
    Save("Notes");
    ASSERT_NE(TopAs<TQueryDialog>(), nullptr);
    EXPECT_TRUE(ShowsText(TopDialog(), GetText(9, 17)));
    Press(SDLK_n, 'n');
    // No: the name again, the old one in the input line.
    TGetNameDialog* again = TopAs<TGetNameDialog>();
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->buffer, "Notes");
    EXPECT_EQ(ReadFile("txt/Notes.txt"), "older text");
    Press(SDLK_RETURN);
    ASSERT_NE(TopAs<TQueryDialog>(), nullptr) << "asked again for the same name";
    Press(SDLK_ESCAPE);   // Escape counts as no
    ASSERT_NE(TopAs<TGetNameDialog>(), nullptr);
    Press(SDLK_RETURN);
    Press(SDLK_y, 'y');
    ExpectMessage(16, path);
    EXPECT_EQ(ReadFile("txt/Notes.txt"), Expected());
    EXPECT_EQ(browser->saveName, nullptr);

    // A different name makes a second file; Escape in the name dialog ends
    // the saving.
    Save("Other_2");
    ExpectMessage(16, dir + "txt/Other_2.txt");
    Press(SDLK_s, 's');
    Type("Third");
    Press(SDLK_ESCAPE);
    EXPECT_EQ(TopDialog(), browser);
    EXPECT_EQ(browser->saveName, nullptr);
    EXPECT_NE(access((dir + "txt/Other_2.txt").c_str(), F_OK), -1);
    EXPECT_EQ(access((dir + "txt/Third.txt").c_str(), F_OK), -1);
}

// Only names of files inside the txt folder are taken; any other is asked
// again and nothing is written.
TEST_F(MiniBrowserTest, NamesThatLeaveTheTextFolderAreAskedAgain) {
    struct Case {
        const char* name;
        bool taken;
    } cases[] = {{"Notes", true}, {"", false}, {"../escaped", false}, {".hidden", false},
                 {"a/b", false},  {"/tmp/x", false}, {"..", false}, {"name.with.dots", true}};
    for (const Case& c : cases) {
        std::string path = TMiniBrowser::SavePath(c.name);
        EXPECT_EQ(path.empty(), !c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(path, dir + "txt/" + c.name + ".txt");
        }
    }
    mkdir((dir + "txt").c_str(), 0755);
    for (const Case& c : cases) {
        if (c.taken) continue;
        SCOPED_TRACE(c.name);
        Press(SDLK_s, 's');
        ASSERT_NE(TopAs<TGetNameDialog>(), nullptr);
        // The input line only takes letters, digits and '_': put the name
        // into its buffer as it could come from anywhere.
        strcpy(browser->saveName, c.name);
        Press(SDLK_RETURN);
        TGetNameDialog* again = TopAs<TGetNameDialog>();
        ASSERT_NE(again, nullptr) << "asked again";
        EXPECT_STREQ(again->buffer, "");
        Press(SDLK_ESCAPE);
        EXPECT_EQ(TopDialog(), browser);
    }
    std::string listing;
    FILE* ls = popen(("find '" + dir + "' /tmp/x.txt -newer '" + dir + "report.txt' -type f 2>/dev/null").c_str(), "r");
    char buf[512];
    while (fgets(buf, sizeof buf, ls)) listing += buf;
    pclose(ls);
    EXPECT_EQ(listing, "") << "files written";
}

TEST_F(MiniBrowserTest, ASaveThatFailsSaysSo) {
    {
        WriteLimit full;
        Save("Notes");
    }
    ExpectMessage(18, dir + "txt/Notes.txt");
    // A txt that is a file, not a folder.
    ASSERT_EQ(system(("rm -rf '" + dir + "txt' && touch '" + dir + "txt'").c_str()), 0);
    Save("Notes");
    ExpectMessage(18, dir + "txt/Notes.txt");
}

TEST_F(MiniBrowserTest, CopyPutsTheShownFileOnTheClipboard) {
    mkdir((dir + "fakes").c_str(), 0755);
    FakeDesktop desktop(dir + "fakes", {"xclip"});
    Press(SDLK_c, 'c');
    ASSERT_EQ(desktop.Calls("xclip").size(), 1u);
    EXPECT_EQ(desktop.Input("xclip"), "Zo\xC3\xAB - Game : 02/03/2024 - 10:11:12\r\nLevel - 2\r\n3 + 4 = 7\r\n");
    EXPECT_EQ(TopDialog(), browser);
}

// Every screen with a help button opens its page in the browser; the pages
// are there and drawn with their own fonts.
TEST_F(MenuTest, HelpButtonsOpenTheirPages) {
    ASSERT_EQ(symlink((GameData() + "/help").c_str(), (dir + "help").c_str()), 0);
    struct Case {
        const char* screen;
        std::function<void()> open;
        int titleGroup, titleNumber;
    } cases[] = {
        {"title page", [this] { SetAbove(&root, new TProjectContext()); Press(SDLK_F10); }, 2, 7},
        {"main menu", [this] { SetAbove(&root, new TMainMenuContext()); Press(SDLK_F1); }, 4, 21},
        {"switch settings",
         [this] {
             SetAbove(&root, new TMainMenuContext());
             Press(SDLK_F6);
             Press(SDLK_F1);
         },
         6, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.open();
        TMiniBrowser* help = TopAs<TMiniBrowser>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(ShowsText(help, GetText(c.titleGroup, c.titleNumber)));
        EXPECT_GT(help->viewer->runs.count, 20);
        EXPECT_EQ(help->viewer, help->current) << "the page has the focus: PageDown scrolls it";
        EXPECT_TRUE(help->x1 >= 0 && help->y1 >= 0 && help->x2 < screenWidth && help->y2 < screenHeight);
        Press(SDLK_ESCAPE);
        EXPECT_EQ(TopAs<TMiniBrowser>(), nullptr);
        SetAbove(&root, nullptr);
    }
    // The options dialog's tune button opens the music dialog.
    SetAbove(&root, new TMainMenuContext());
    Press(SDLK_F8);
    ASSERT_NE(TopAs<TOptionsDialog>(), nullptr);
    Press(SDLK_t, 't');
    EXPECT_NE(TopAs<TMusicDialog>(), nullptr);
}

}  // namespace
}  // namespace menutest
