// The users dialog over the main menu: store, load, replace, delete with its
// question, the list picker, and what happens with odd names, many users,
// damaged files and a folder that cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "base/datafile.h"
#include "menufixture.h"
#include "menuhelpers.h"
#include "platform/desktop.h"
#include "screens/mainmenu.h"
#include "screens/profiledialog.h"
#include "ui/listbox.h"
#include "ui/stddialogs.h"

namespace menutest {
namespace {

// Key presses drive the users dialog, and the outcome is read from the live currentUserName and
// currentSettings, from the dialog on top, and from the users file. SetUp opens the dialog before
// a test fills the store, so these tests also depend on the dialog reading the file when a line is
// chosen. Choosing load or delete leads through the picker, and most actions end in a message that
// must be closed before the next key is meant for the users dialog. The helpers open a fresh
// TDataFile on each call, so they see what was saved and not what a dialog holds in memory.
constexpr int32_t kSize = sizeof(UserSettings);

class ProfileDialogTest : public MenuTest {
protected:
    TProfileDialog* users = nullptr;

    void SetUp() override {
        MenuTest::SetUp();
        // A skip inside the base SetUp returns from that function only, so without this check the
        // code below would run with no menu set up.
        if (IsSkipped()) return;
        SetAbove(&root, new TMainMenuContext());
        Press(SDLK_F7);
        users = TopAs<TProfileDialog>();
        ASSERT_NE(users, nullptr);
    }

    // Gives every name the default settings with one chosen level, so a later change to a single
    // user stands out against the rest.
    void AddUsers(const std::vector<std::string>& names, int level = 1) {
        TDataFile store(kSize);
        UserSettings s = defaultSettings;
        s.level = level;
        for (const std::string& n : names) store.AddUser(n.c_str(), &s);
        ASSERT_TRUE(store.Save());
    }
    std::vector<std::string> StoredNames() {
        TDataFile store(kSize);
        std::vector<std::string> out;
        for (TElement* e = store.first; e; e = e->next) out.push_back(TDataFile::RecordName(e->data));
        return out;
    }
    // Returns -1 for an unknown name, which no test uses as a level. The payload is copied out
    // with memcpy because the record is plain bytes with no promise of alignment for UserSettings.
    int StoredLevel(const char* name) {
        TDataFile store(kSize);
        unsigned char* r = store.FindUser(name);
        if (!r) return -1;
        UserSettings s;
        memcpy(&s, TDataFile::RecordPayload(r), kSize);
        return s.level;
    }
    // Chooses the `row`-th name (1-based) in the picker a menu line opened.
    void Pick(int row) {
        TSelectUserDialog* picker = TopAs<TSelectUserDialog>();
        ASSERT_NE(picker, nullptr);
        // The picker opens on row 1, so row 3 needs two presses of Down.
        for (int i = 1; i < row; ++i) Press(SDLK_DOWN);
        Press(SDLK_RETURN);
    }
    void Ok() {
        // Without a message on top, Enter would act on whatever dialog is there. A failed
        // assertion leaves only this helper, and the calling test goes on.
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        Press(SDLK_RETURN);
    }
};

TEST_F(ProfileDialogTest, StoreThenLoadBringsBackNameAndSettings) {
    strcpy(currentUserName, "Martina");
    currentSettings.level = 3;
    Press(SDLK_s, 's');
    ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
    EXPECT_TRUE(ShowsText(TopDialog(), GetText(7, 11)));
    EXPECT_TRUE(ShowsText(TopDialog(), "Martina"));
    Ok();
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Martina"});

    // Both values are changed after storing, so the checks below can pass only if loading really
    // brings them back.
    strcpy(currentUserName, "someone");
    currentSettings.level = 1;
    Press(SDLK_l, 'l');
    Pick(1);
    EXPECT_STREQ(currentUserName, "Martina");
    EXPECT_EQ(currentSettings.level, 3);
    ASSERT_NE(TopAs<TMessageDialog>(), nullptr) << "Enter closed the picker only";
    EXPECT_TRUE(ShowsText(TopDialog(), GetText(7, 10)));
    // The message lies directly on the users dialog, which shows that the picker between them is
    // gone.
    EXPECT_EQ(TopDialog()->below, users);
    Ok();
    EXPECT_EQ(TopDialog(), users);
}

TEST_F(ProfileDialogTest, StoringANameInAnotherCaseReplacesTheUser) {
    AddUsers({"Martina", "Bruno", "Nicol\xF2"}, 3);
    strcpy(currentUserName, "mARTINA");
    currentSettings.level = 2;
    Press(SDLK_s, 's');
    Ok();
    // In Latin-1 the capital is 0xD2 and the small letter 0xF2, so a comparison that folds only A
    // to Z would add a fourth user here.
    strcpy(currentUserName, "NICOL\xD2");   // the capital of the accented letter
    currentSettings.level = 4;
    Press(SDLK_s, 's');
    Ok();
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Martina", "Bruno", "Nicol\xF2"}));
    // The levels tell replacing from ignoring: the two stored again have 2 and 4, while Bruno
    // keeps the 3 he was added with.
    EXPECT_EQ(StoredLevel("Martina"), 2);
    EXPECT_EQ(StoredLevel("Bruno"), 3);
    EXPECT_EQ(StoredLevel("Nicol\xF2"), 4);
    // Loading by picker gives the name as first stored.
    Press(SDLK_l, 'l');
    Pick(1);
    EXPECT_STREQ(currentUserName, "Martina");
}

TEST_F(ProfileDialogTest, DeleteAsksWithTheNameAndOnlyYesDeletes) {
    AddUsers({"Anna", "Bruno"});
    {
        // The inner block ends this store before the dialog starts to work on the same files.
        TDataFile store(kSize);
        for (const char* n : {"Anna", "Bruno", "Anna"}) {
            store.SetCurrentUser(n);
            // Four bytes are logged without a terminator: "Anna" whole and "Brun" for Bruno.
            // Anna's two entries lie around Bruno's, so removing his has to join hers correctly.
            store.AppendJournal(1, n, 4);
        }
    }
    // No comes first and must leave both users, so that Yes still finds Bruno in row 2.
    for (uint8_t answer : {0, 1}) {
        Press(SDLK_d, 'd');
        Pick(2);
        ASSERT_NE(TopAs<TQueryDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), std::string(GetText(7, 12)) + " Bruno?"));
        Press(answer ? SDLK_y : SDLK_n, answer ? 'y' : 'n');
        EXPECT_EQ(TopDialog(), users);
        // The answer is converted to int because a uint8_t would be printed as a character.
        EXPECT_EQ(StoredNames().size(), answer ? 1u : 2u) << int(answer);
    }
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Anna"});
    TDataFile store(kSize);
    // Turns each journal entry into its raw bytes with nothing added, so the exported file shows
    // exactly which entries survived.
    auto lines = [](int32_t, const unsigned char* d, int32_t n, void*) -> std::optional<std::string> {
        return std::string(reinterpret_cast<const char*>(d), static_cast<size_t>(n));
    };
    std::string path;
    EXPECT_TRUE(store.ExportJournal("Anna", &path, lines, nullptr));
    EXPECT_EQ(ReadFile("DATA/LAST.TXT"), "AnnaAnna") << "the other user's log is kept";
}

TEST_F(ProfileDialogTest, EmptyStoreAndEmptyNameOnlyExplain) {
    for (SDLKey line : {SDLK_l, SDLK_d}) {
        // SDL gives letter keys their ASCII code, so the key symbol serves as the typed character
        // too.
        Press(line, static_cast<uint16_t>(line));
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), GetText(7, 13)));
        Ok();
    }
    // A name of blanks only is no name, as F10 in the main menu has it.
    for (const char* name : {"", "   "}) {
        strcpy(currentUserName, name);
        Press(SDLK_s, 's');
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr) << "'" << name << "'";
        EXPECT_TRUE(ShowsText(TopDialog(), GetText(4, 22))) << "'" << name << "'";
        Ok();
        EXPECT_TRUE(StoredNames().empty()) << "'" << name << "'";
    }
}

TEST_F(ProfileDialogTest, EscapeInThePickerChangesNothing) {
    AddUsers({"Anna"});
    strcpy(currentUserName, "Carla");
    Press(SDLK_l, 'l');
    ASSERT_NE(TopAs<TSelectUserDialog>(), nullptr);
    Press(SDLK_ESCAPE);
    EXPECT_EQ(TopDialog(), users);
    EXPECT_STREQ(currentUserName, "Carla");
    // Escape must leave no choice behind that a later step could take for a picked name.
    EXPECT_TRUE(users->chosenName.empty());
    Press(SDLK_l, 'l');
    EXPECT_NE(TopAs<TSelectUserDialog>(), nullptr) << "the line opens a new picker";
}

TEST_F(ProfileDialogTest, StoringIntoAFolderThatCannotBeWrittenSaysSoAndKeepsTheFile) {
    AddUsers({"Anna"}, 4);
    std::string before = ReadFile("DATA/USERS.VQX");
    strcpy(currentUserName, "Bruno");
    for (SDLKey line : {SDLK_s, SDLK_d}) {
        {
            // The limit covers the key presses that lead to a save and ends with this block,
            // before the message and the file are looked at. For delete that includes the picker
            // and the Yes, since nothing is written until the question is answered.
            WriteLimit full;
            Press(line, static_cast<uint16_t>(line));
            if (line == SDLK_d) {
                Pick(1);
                Press(SDLK_y, 'y');
            }
        }
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), GetText(0, 13)));
        Ok();
        // The whole file is compared, so a half-written user or a lost Anna would both show.
        EXPECT_EQ(ReadFile("DATA/USERS.VQX"), before);
    }
}

// The icon line says an icon was made only when the desktop services made
// one: without the library it says it could not be made.
TEST_F(ProfileDialogTest, DesktopIconMessageFollowsWhatTheServicesDid) {
    AddUsers({"Zo\xEB"});
    std::string desktop = dir + "Desktop";
    std::string fake = dir + "xdg-user-dir";
    FILE* f = fopen(fake.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "#!/bin/sh\necho '%s'\n", desktop.c_str());
    fclose(f);
    chmod(fake.c_str(), 0755);
    std::string oldPath = getenv("PATH");
    // PATH holds only the test directory, so no installed xdg-user-dir can be found first. The
    // script still runs, because /bin/sh is named in full and echo is built into the shell.
    setenv("PATH", dir.c_str(), 1);
    const char* build = getenv("DORVA_BINARY_DIR");
    struct Case {
        std::string library;
        int text;   // of group 7
    } cases[] = {{"/nonexistent/libdravolin.so", 16}, {std::string(build ? build : ".") + "/libdravolin.so", 14}};
    // The case that fails runs first, while no icon exists yet, so finding no file proves that
    // none was made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        SetDesktopLibraryFile(c.library.c_str());
        Press(SDLK_i, 'i');
        Pick(1);
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), GetText(7, c.text)));
        Ok();
        // The name is Latin-1 in the store but UTF-8 in the file name: 0xEB becomes the bytes C3
        // AB, each written as an underscore and two hex digits.
        EXPECT_EQ(access((desktop + "/dorva-Zo_C3_AB.desktop").c_str(), F_OK) == 0, c.text == 14);
    }
    SetDesktopLibraryFile(nullptr);
    // The environment belongs to the whole process and would otherwise stay changed for later
    // tests.
    setenv("PATH", oldPath.c_str(), 1);
}

// Names as they come: exactly 20 characters, blanks, quotes, Latin-1 letters.
TEST_F(ProfileDialogTest, OddNamesGoInAndComeBackUnchanged) {
    const char* names[] = {"ABCDEFGHIJKLMNOPQRST", "Anna Maria", "D'Angelo", "Zo\xEB \"Jo\"", "Nicol\xF2"};
    int row = 0;
    for (const char* n : names) {
        strcpy(currentUserName, n);
        Press(SDLK_s, 's');
        Ok();
        // New users go to the end of the list, so the name just stored is always in the row
        // counted here.
        ++row;
        strcpy(currentUserName, "");
        Press(SDLK_l, 'l');
        Pick(row);
        EXPECT_STREQ(currentUserName, n);
        Ok();
    }
    EXPECT_EQ(StoredNames().size(), 5u);
}

TEST_F(ProfileDialogTest, PickerListsAndScrollsAThousandUsers) {
    std::vector<std::string> names;
    for (int i = 1; i <= 1000; ++i) names.push_back("Pupil " + std::to_string(i));
    AddUsers(names);
    Press(SDLK_l, 'l');
    TSelectUserDialog* picker = TopAs<TSelectUserDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->listBox->Count(), 1000);
    // The count of 1000 presses is only a stop for the case that the index never reaches the end.
    for (int i = 0; i < 1000 && picker->currentIndex < 1000; ++i) Press(SDLK_PAGEDOWN);
    EXPECT_EQ(picker->currentIndex, 1000);
    // currentIndex counts from 1 but top from 0, so the last page is full when both parts add up
    // to 1000: with 10 visible rows, top would be 990.
    EXPECT_EQ(picker->listBox->top + picker->listBox->visibleRows, 1000);
    Press(SDLK_RETURN);
    EXPECT_STREQ(currentUserName, "Pupil 1000");
}

TEST_F(ProfileDialogTest, DamagedOrForeignUsersFilesNeverCrashOrLoseUsers) {
    AddUsers({"Anna", "Bruno"});
    std::string good = ReadFile("DATA/USERS.VQX");
    std::string damaged = good;
    damaged[4] = 9;   // says nine users, holds two
    struct Case {
        const char* what;
        std::string bytes;
        // How many users can still be read from the bytes. Losing the last five bytes spoils only
        // Bruno, so Anna remains.
        size_t listed;
    } cases[] = {{"count too large", damaged, 2}, {"cut inside the second user", good.substr(0, good.size() - 5), 1},
                 {"foreign", "PK\x03\x04 not a users file at all", 0}, {"empty", "", 0}};
    for (const Case& c : cases) {
        // Each round writes the file anew, so the Carla stored in the round before is gone.
        FILE* f = fopen((dir + "DATA/USERS.VQX").c_str(), "wb");
        fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        fclose(f);
        Press(SDLK_l, 'l');
        if (c.listed == 0) {
            EXPECT_TRUE(ShowsText(TopDialog(), GetText(7, 13))) << c.what;
            Ok();
            continue;
        }
        TSelectUserDialog* picker = TopAs<TSelectUserDialog>();
        ASSERT_NE(picker, nullptr) << c.what;
        EXPECT_EQ(picker->listBox->Count(), static_cast<int>(c.listed)) << c.what;
        Press(SDLK_ESCAPE);
        // Storing another user keeps every user that could be read.
        strcpy(currentUserName, "Carla");
        // Saving writes back what was read plus Carla: three users after the wrong count, two
        // after the cut.
        Press(SDLK_s, 's');
        Ok();
        EXPECT_EQ(StoredNames().size(), c.listed + 1) << c.what;
    }
}

}  // namespace
}  // namespace menutest
