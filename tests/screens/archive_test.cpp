// The results archive over the main menu: showing, printing (answered yes
// and no, with and without a printer) and deleting a pupil's journal, a
// pupil without records, no pupils at all, and the report file that must
// not outlive the dialog.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "base/datafile.h"
#include "fakedesktop.h"
#include "menufixture.h"
#include "menuhelpers.h"
#include "game/model/activitylog.h"
#include "screens/archive.h"
#include "screens/mainmenu.h"
#include "screens/minibrowser.h"
#include "screens/profiledialog.h"
#include "ui/htmlviewer.h"
#include "ui/stddialogs.h"

namespace menutest {
namespace {

constexpr int32_t kSize = sizeof(UserSettings);

class ArchiveTest : public MenuTest {
protected:
    TArchiveDialog* archive = nullptr;

    void AddUsers(const std::vector<std::string>& names) {
        TDataFile store(kSize);
        for (const std::string& n : names) store.AddUser(n.c_str(), &defaultSettings);
        ASSERT_TRUE(store.Save());
    }
    // One game of `exercises` exercises in the pupil's journal.
    void LogGame(const char* name, int level, int exercises) {
        TDataFile store(kSize);
        store.SetCurrentUser(name);
        std::tm t = {};
        t.tm_mday = 2;
        t.tm_mon = 2;
        t.tm_year = 124;
        t.tm_hour = 10;
        LogDate(store, t);
        LogTime(store, t);
        LogLevel(store, level);
        for (int k = 0; k < exercises; ++k) {
            LogExercise(store, (std::to_string(k) + " + 1 = " + std::to_string(k + 1)).c_str());
            LogAnswer(store, k + 1);
            LogAnswerTime(store, 65000);
        }
    }
    std::string Journal() { return ReadFile("DATA/USERS.DAT"); }
    bool ReportExists() { return access((dir + "DATA/LAST.TXT").c_str(), F_OK) == 0; }

    void OpenArchive() {
        SetAbove(&root, new TMainMenuContext());
        Press(SDLK_F9);
        archive = TopAs<TArchiveDialog>();
        ASSERT_NE(archive, nullptr);
    }
    // An archive line by its hot key, then the `row`-th pupil of the picker.
    void Choose(SDLKey line, int row) {
        Press(line, static_cast<uint16_t>(line));
        ASSERT_NE(TopAs<TSelectUserDialog>(), nullptr) << "the picker opens";
        for (int i = 1; i < row; ++i) Press(SDLK_DOWN);
        Press(SDLK_RETURN);
    }
    void ExpectMessage(int group, int number) {
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), GetText(group, number))) << "text (" << group << ", " << number << ")";
        Press(SDLK_RETURN);
        EXPECT_EQ(TopDialog(), archive);
    }
};

TEST_F(ArchiveTest, ShowOpensTheReportAndItsFileEndsWithTheDialog) {
    AddUsers({"Anna", "Bruno"});
    LogGame("Bruno", 1, 1);
    LogGame("Anna", 2, 3);
    LogGame("Bruno", 3, 1);
    OpenArchive();
    Choose(SDLK_s, 1);
    TMiniBrowser* shown = TopAs<TMiniBrowser>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(ShowsText(shown, "Anna"));
    ASSERT_TRUE(ReportExists()) << "kept while the browser can copy it";
    TStringList lines;
    shown->viewer->TextLines(lines);
    std::string text;
    for (int i = 0; i < lines.count; ++i) text += std::string(lines.StringAt(i)) + "\n";
    std::string level = std::string(GetText(4, 26)) + " - 2\n";
    std::string right = std::string(" - ") + GetText(12, 11) + "\n";
    EXPECT_EQ(text, std::string(GetText(12, 1)) + " : 02/03/2024 - 10:00:00\n" + level + "0 + 1 = 1\n" +
                        GetText(12, 7) + " - 1" + right + GetText(12, 8) + " - 0:1:5\n" + "1 + 1 = 2\n" +
                        GetText(12, 7) + " - 2" + right + GetText(12, 8) + " - 0:1:5\n" + "2 + 1 = 3\n" +
                        GetText(12, 7) + " - 3" + right + GetText(12, 8) + " - 0:1:5\n" + GetText(12, 13) +
                        ": 3 - " + GetText(12, 14) + ": 3\n")
        << "only Anna's entries, one line each, answers marked, the game's totals at the end";
    Press(SDLK_ESCAPE);
    EXPECT_EQ(TopDialog(), archive);
    Press(SDLK_ESCAPE);
    EXPECT_EQ(TopAs<TArchiveDialog>(), nullptr);
    EXPECT_FALSE(ReportExists()) << "closing the archive removes the report";

    // Ended with the browser still open (the program quits): removed too.
    OpenArchive();
    Choose(SDLK_s, 2);
    ASSERT_NE(TopAs<TMiniBrowser>(), nullptr);
    ASSERT_TRUE(ReportExists());
    SetAbove(&root, nullptr);
    EXPECT_FALSE(ReportExists());
}

TEST_F(ArchiveTest, PrintAsksAndOnlyYesPrints) {
    AddUsers({"Zo\xEB"});
    LogGame("Zo\xEB", 4, 1);
    mkdir((dir + "fakes").c_str(), 0755);
    struct Case {
        bool printer;
        SDLKey answer;
        size_t jobs;        // print jobs made so far
        bool failureSaid;
    } cases[] = {{true, SDLK_n, 0, false}, {true, SDLK_ESCAPE, 0, false}, {true, SDLK_y, 1, false},
                 {false, SDLK_y, 1, true}};
    OpenArchive();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer ? "printer, " : "no printer, ") + SDL_GetKeyName(c.answer));
        FakeDesktop desktop(dir + "fakes", c.printer ? std::vector<std::string>{"lp"} : std::vector<std::string>{});
        if (!c.printer) unlink((dir + "fakes/lp").c_str());
        Choose(SDLK_p, 1);
        ASSERT_NE(TopAs<TQueryDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), std::string(GetText(9, 10)) + " Zo\xEB?"));
        Press(c.answer, static_cast<uint16_t>(c.answer));
        auto jobs = desktop.Calls("lp");
        EXPECT_EQ(jobs.size(), c.jobs);
        if (c.failureSaid) ExpectMessage(9, 19);
        else EXPECT_EQ(TopDialog(), archive);
        EXPECT_FALSE(ReportExists()) << "the report is not needed after the question";
        if (c.answer == SDLK_y && c.printer) {
            EXPECT_EQ(jobs[0], (std::vector<std::string>{"-t", "Zo\xC3\xAB", "-n", "1"}));
            std::string job = desktop.Input("lp");
            EXPECT_EQ(job.substr(0, strlen(GetText(12, 1))), GetText(12, 1));
            EXPECT_NE(job.find(std::string(GetText(4, 26)) + " - 4\n"), std::string::npos) << job;
            EXPECT_NE(job.find("0 + 1 = 1\n"), std::string::npos) << job;
        }
    }
}

TEST_F(ArchiveTest, DeleteAsksAndOnlyYesDeletesThatPupilsEntries) {
    AddUsers({"Anna", "Carla"});
    LogGame("Anna", 2, 2);
    LogGame("Carla", 3, 2);
    LogGame("Anna", 1, 1);
    std::string carlaReport;
    {
        TDataFile store(kSize);
        std::string path;
        TReportState state;
        ASSERT_TRUE(store.ExportJournal("Carla", &path, FormatRecord, &state, nullptr, FinishReport));
        carlaReport = ReadFile("DATA/LAST.TXT");
        unlink((dir + "DATA/LAST.TXT").c_str());
    }
    std::string before = Journal();
    OpenArchive();
    for (SDLKey answer : {SDLK_n, SDLK_ESCAPE}) {
        Choose(SDLK_d, 1);
        ASSERT_NE(TopAs<TQueryDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), std::string(GetText(9, 11)) + " Anna?"));
        Press(answer, static_cast<uint16_t>(answer));
        EXPECT_EQ(TopDialog(), archive);
        EXPECT_EQ(Journal(), before) << SDL_GetKeyName(answer) << " deletes nothing";
    }
    Choose(SDLK_d, 1);
    Press(SDLK_y, 'y');
    EXPECT_EQ(TopDialog(), archive);
    EXPECT_LT(Journal().size(), before.size());
    EXPECT_FALSE(ReportExists());
    // Anna has nothing left; Carla's report is as it was.
    Choose(SDLK_s, 1);
    ExpectMessage(9, 12);
    Choose(SDLK_s, 2);
    ASSERT_NE(TopAs<TMiniBrowser>(), nullptr);
    EXPECT_EQ(ReadFile("DATA/LAST.TXT"), carlaReport);
}

// A report that cannot be written (a full disk, a quota, a read-only
// folder) is said to be so: the earlier pupil's report is neither shown nor
// printed under this pupil's name, the pupil is not said to have no records,
// and a deletion that cannot be done says so and changes nothing.
TEST_F(ArchiveTest, AReportThatCannotBeWrittenIsNeverAStaleOne) {
    AddUsers({"Anna", "Bruno"});
    LogGame("Anna", 2, 1);
    LogGame("Bruno", 3, 2);
    mkdir((dir + "fakes").c_str(), 0755);
    FakeDesktop desktop(dir + "fakes", {"lp"});
    OpenArchive();
    Choose(SDLK_s, 1);
    ASSERT_NE(TopAs<TMiniBrowser>(), nullptr);
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(ReportExists()) << "Anna's report, kept for the browser";
    std::string before = Journal();
    {
        WriteLimit diskFull;
        Choose(SDLK_s, 2);
        EXPECT_EQ(TopAs<TMiniBrowser>(), nullptr) << "nothing shown";
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        std::string full = std::string(GetText(9, 20)) + " " + strerror(EFBIG);
        EXPECT_TRUE(ShowsText(TopDialog(), full)) << "what happened, and why";
        EXPECT_FALSE(ShowsText(TopDialog(), GetText(9, 12))) << "Bruno has records";
        Press(SDLK_RETURN);
        Choose(SDLK_p, 2);
        EXPECT_EQ(TopAs<TQueryDialog>(), nullptr) << "nothing to print";
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        Press(SDLK_RETURN);
        EXPECT_TRUE(desktop.Calls("lp").empty());
        Choose(SDLK_d, 2);
        ASSERT_NE(TopAs<TQueryDialog>(), nullptr) << "Bruno's records can be deleted";
        Press(SDLK_y, 'y');
        ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
        EXPECT_TRUE(ShowsText(TopDialog(), std::string(GetText(9, 21)) + " " + strerror(EFBIG)));
        Press(SDLK_RETURN);
    }
    EXPECT_FALSE(ReportExists()) << "no older report left to pass for Bruno's";
    EXPECT_EQ(Journal(), before);
}

TEST_F(ArchiveTest, APupilWithoutRecordsIsOnlyTold) {
    AddUsers({"Anna", "Bruno"});
    LogGame("Anna", 2, 1);
    std::string before = Journal();
    OpenArchive();
    for (SDLKey line : {SDLK_s, SDLK_p, SDLK_d}) {
        SCOPED_TRACE(SDL_GetKeyName(line));
        Choose(line, 2);
        ExpectMessage(9, 12);   // no question, no browser
        EXPECT_FALSE(ReportExists());
    }
    EXPECT_EQ(Journal(), before);
    // No journal at all: the same.
    unlink((dir + "DATA/USERS.DAT").c_str());
    Choose(SDLK_s, 1);
    ExpectMessage(9, 12);
}

// A journal cut off in the middle of an entry, or ending in an entry that
// claims more bytes than the file has: the report shows the entries before
// it, and deleting keeps the other pupil's entries.
TEST_F(ArchiveTest, ADamagedJournalTailShowsWhatCameBefore) {
    AddUsers({"Anna", "Bruno"});
    LogGame("Anna", 2, 1);
    LogGame("Bruno", 3, 1);
    std::string whole = Journal();
    const std::string tails[] = {
        whole.substr(0, whole.size() - 3),                                // cut inside the last entry
        whole + std::string("\x01\0\0\0\x04\0\0\0\xff\xff\xff\x7f", 12) + "12 + 1",   // size past the end
        whole + std::string("\x01\0\0\0\x07\0\0\0\xfc\xff\xff\xff", 12),          // negative size
    };
    OpenArchive();
    for (const std::string& journal : tails) {
        std::ofstream(dir + "DATA/USERS.DAT", std::ios::binary) << journal;
        Choose(SDLK_s, 1);
        TMiniBrowser* shown = TopAs<TMiniBrowser>();
        ASSERT_NE(shown, nullptr);
        TStringList lines;
        shown->viewer->TextLines(lines);
        ASSERT_GE(lines.count, 5);
        EXPECT_STREQ(lines.StringAt(2), "0 + 1 = 1");
        Press(SDLK_ESCAPE);
    }
    Choose(SDLK_d, 1);
    Press(SDLK_y, 'y');
    EXPECT_EQ(TopDialog(), archive);
    Choose(SDLK_s, 2);
    EXPECT_NE(TopAs<TMiniBrowser>(), nullptr) << "Bruno's entries outlive Anna's deletion";
}

TEST_F(ArchiveTest, NoPupilsNoPicker) {
    OpenArchive();
    for (SDLKey line : {SDLK_s, SDLK_p, SDLK_d}) {
        Press(line, static_cast<uint16_t>(line));
        ExpectMessage(7, 13);
    }
    // The picker closed with Escape does nothing either.
    AddUsers({"Anna"});
    LogGame("Anna", 2, 1);
    Press(SDLK_s, 's');
    ASSERT_NE(TopAs<TSelectUserDialog>(), nullptr);
    Press(SDLK_ESCAPE);
    EXPECT_EQ(TopDialog(), archive);
    Step();
    EXPECT_EQ(TopDialog(), archive);
    EXPECT_EQ(DuplicateHotKey(archive), "");
}

}  // namespace
}  // namespace menutest
