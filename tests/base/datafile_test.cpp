#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/atomicfile.h"
#include "base/datafile.h"
#include "tempfolder.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Little builders for expected file images.
struct Image {
    Bytes b;
    Image& raw(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Image& le(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Image& name(const std::string& s) {
        Bytes n(24, 0);
        memcpy(n.data(), s.data(), s.size());
        b.insert(b.end(), n.begin(), n.end());
        return *this;
    }
    Image& users() { return raw(std::string("VQX\x1A", 4)); }
    Image& journal() { return raw(std::string("DAT\x1A", 4)); }
};

std::string Hex(const Bytes& b) {
    std::string s;
    char t[4];
    for (unsigned char c : b) {
        snprintf(t, sizeof t, "%02x ", c);
        s += t;
    }
    return s;
}

// Joins kind:payload of every entry an export meets, one per line.
std::optional<std::string> Collect(int32_t kind, const unsigned char* data, int32_t size, void*) {
    return std::to_string(kind) + ":" + std::string(reinterpret_cast<const char*>(data), size) + "\n";
}

class DataFileTest : public TempFolder {
protected:
    std::string Export(TDataFile& store, const char* name, bool* met = nullptr) {
        std::string path;
        bool r = store.ExportJournal(name, &path, Collect, nullptr);
        if (met) *met = r;
        std::string text;
        if (!path.empty()) {
            EXPECT_EQ(path, Path("DATA/LAST.TXT"));
            Bytes b = ReadBytes("DATA/LAST.TXT");
            text.assign(b.begin(), b.end());
        }
        return text;
    }
};

TEST_F(DataFileTest, FirstStartCreatesTheFolderAndAnEmptyStore) {
    TDataFile store(dir.c_str(), 4);
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(store.journalEnabled, 1);
    EXPECT_EQ(access(Path("DATA").c_str(), W_OK), 0);
    EXPECT_EQ(store.usersPath, Path("DATA/USERS.VQX"));
    EXPECT_EQ(store.tempPath, Path("DATA/TEMP.TMP"));
}

// Every file the store writes, byte for byte.
TEST_F(DataFileTest, FilesAreWrittenByteForByte) {
    struct Case {
        const char* what;
        std::function<void(TDataFile&)> act;
        const char* file;
        Bytes expected;
    };
    const Case cases[] = {
        {"empty store saved", [](TDataFile& s) { s.Save(); }, "DATA/USERS.VQX", Image().users().le(0).b},
        {"two users saved",
         [](TDataFile& s) {
             s.AddUser("Red", "abcd");
             s.AddUser("Blue", nullptr);
             s.Save();
         },
         "DATA/USERS.VQX",
         Image().users().le(2).name("Red").le(1).raw("abcd").name("Blue").le(2).le(0).b},
        {"name cut at 20 characters, the length the main menu holds",
         [](TDataFile& s) {
             s.AddUser("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "wxyz");
             s.Save();
         },
         "DATA/USERS.VQX", Image().users().le(1).name("ABCDEFGHIJKLMNOPQRST").le(1).raw("wxyz").b},
        {"first entry starts the journal",
         [](TDataFile& s) {
             s.AddUser("Red", "abcd");
             s.SetCurrentUser("RED");
             s.AppendJournal(3, "\x02\0\0\0", 4);
         },
         "DATA/USERS.DAT", Image().journal().le(1).le(3).le(4).le(2).b},
        {"entries without payload, other kinds",
         [](TDataFile& s) {
             s.AddUser("Red", "abcd");
             s.AddUser("Blue", "abcd");
             s.SetCurrentUser("blue");
             s.AppendJournal(0, nullptr, 0);
             s.AppendJournal(-7, "xy", 2);
         },
         "DATA/USERS.DAT", Image().journal().le(2).le(0).le(0).le(2).le(-7).le(2).raw("xy").b},
        {"no current user, nothing appended",
         [](TDataFile& s) {
             s.AddUser("Red", "abcd");
             s.AppendJournal(1, "x", 1);
         },
         "DATA/USERS.DAT", Bytes()},
        {"journal disabled",
         [](TDataFile& s) {
             s.AddUser("Red", "abcd");
             s.SetCurrentUser("Red");
             s.journalEnabled = 0;
             s.AppendJournal(1, "x", 1);
         },
         "DATA/USERS.DAT", Bytes()},
    };
    for (const Case& c : cases) {
        std::string cmd = "rm -rf '" + dir + "DATA'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        {
            TDataFile store(dir.c_str(), 4);
            c.act(store);
        }
        Bytes got = ReadBytes(c.file);
        EXPECT_EQ(Hex(got), Hex(c.expected)) << c.what;
    }
}

TEST_F(DataFileTest, IdsFollowTheHighestId) {
    TDataFile store(dir.c_str(), 4);
    store.AddUser("Red", nullptr);
    store.AddUser("Blue", nullptr);
    EXPECT_EQ(TDataFile::RecordId(store.FindUser("Red")), 1);
    EXPECT_EQ(TDataFile::RecordId(store.FindUser("Blue")), 2);
    store.RemoveUser("Blue");
    store.AddUser("Green", nullptr);
    EXPECT_EQ(TDataFile::RecordId(store.FindUser("Green")), 2);
    store.RemoveUser("Red");
    store.AddUser("Gold", nullptr);
    EXPECT_EQ(TDataFile::RecordId(store.FindUser("Gold")), 3);
    EXPECT_EQ(store.storedCount, 2);
    store.Save();

    TDataFile again(dir.c_str(), 4);
    ASSERT_EQ(again.count, 2);
    EXPECT_STREQ(TDataFile::RecordName(again.First()->data), "Green");
    EXPECT_EQ(TDataFile::RecordId(again.FindUser("gold")), 3);
}

// A file from elsewhere may hold the largest id there is: new users then
// take the smallest free positive ids instead of overflowing to one id that
// every later user would share (their journal entries would mix).
TEST_F(DataFileTest, NewIdsNeverOverflowOrRepeat) {
    struct Case {
        std::vector<int32_t> stored;     // ids in USERS.VQX
        std::vector<int32_t> expected;   // ids of three users added then
    };
    const Case cases[] = {
        {{INT32_MAX}, {1, 2, 3}},
        {{2, INT32_MAX, 1, 4}, {3, 5, 6}},
        {{-5, INT32_MAX, 0}, {1, 2, 3}},
        {{INT32_MAX - 1}, {INT32_MAX, 1, 2}},
    };
    { TDataFile makesTheFolder(dir.c_str(), 4); }
    for (const Case& c : cases) {
        Image file;
        file.users().le(static_cast<int32_t>(c.stored.size()));
        for (size_t i = 0; i < c.stored.size(); ++i) file.name("Old" + std::to_string(i)).le(c.stored[i]).le(0);
        WriteBytes("DATA/USERS.VQX", file.b);
        TDataFile store(dir.c_str(), 4);
        ASSERT_EQ(store.count, static_cast<int32_t>(c.stored.size()));
        std::vector<int32_t> got;
        for (const char* name : {"New0", "New1", "New2"}) {
            store.AddUser(name, nullptr);
            got.push_back(TDataFile::RecordId(store.FindUser(name)));
        }
        EXPECT_EQ(got, c.expected) << "stored highest " << c.stored.back();
    }

    // The same when another copy's save brought the largest id meanwhile.
    WriteBytes("DATA/USERS.VQX", Image().users().le(1).name("Red").le(1).le(0).b);
    TDataFile a(dir.c_str(), 4);
    a.AddUser("Green", nullptr);   // id 2 here
    WriteBytes("DATA/USERS.VQX",
               Image().users().le(3).name("Red").le(1).le(0).name("Blue").le(2).le(0).name("Max").le(INT32_MAX).le(0).b);
    a.Save();
    TDataFile check(dir.c_str(), 4);
    ASSERT_EQ(check.count, 4);
    EXPECT_EQ(TDataFile::RecordId(check.FindUser("Green")), 3);
    EXPECT_EQ(TDataFile::RecordId(check.FindUser("Max")), INT32_MAX);
}

// A pupil's id is never given again: not after the pupil was removed by
// another copy (whose game still writes under it), not when the users file
// was lost, not when storing the pupil failed while the game wrote anyway.
// Such records then belong to nobody shown.
TEST_F(DataFileTest, IdsAreNeverGivenTwice) {
    struct Case {
        const char* what;
        std::function<void()> before;   // leaves entries of an id nobody may get again
        int32_t oldId;
    };
    auto seed = [this]() {
        TDataFile s(dir.c_str(), 4);
        s.AddUser("Anna", nullptr);
        s.AddUser("Bert", nullptr);
        s.AddUser("Lena", nullptr);
        ASSERT_TRUE(s.Save());
    };
    const Case cases[] = {
        {"removed by another copy while playing",
         [&]() {
             seed();
             TDataFile playing(dir.c_str(), 4);
             playing.SetCurrentUser("Lena");
             playing.AppendJournal(1, "a", 1);
             {
                 TDataFile teacher(dir.c_str(), 4);
                 teacher.PurgeJournal("Lena");
                 teacher.RemoveUser("Lena");
                 ASSERT_TRUE(teacher.Save());
             }
             TDataFile next(dir.c_str(), 4);   // Lena's late records come after the next pupil is stored
             next.AddUser("Paul", nullptr);
             ASSERT_TRUE(next.Save());
             playing.AppendJournal(2, "b", 1);
         },
         3},
        {"removed and the next pupil added before one save",
         [&]() {
             seed();
             TDataFile teacher(dir.c_str(), 4);
             teacher.PurgeJournal("Lena");
             teacher.RemoveUser("Lena");
             teacher.AddUser("Paul", nullptr);
             ASSERT_TRUE(teacher.Save());
         },
         3},
        {"users file emptied",
         [&]() {
             seed();
             TDataFile s(dir.c_str(), 4);
             s.SetCurrentUser("Lena");
             s.AppendJournal(1, "a", 1);
             WriteBytes("DATA/USERS.VQX", Image().users().le(0).b);
         },
         3},
        {"users file lost",
         [&]() {
             seed();
             TDataFile s(dir.c_str(), 4);
             s.SetCurrentUser("Lena");
             s.AppendJournal(1, "a", 1);
             unlink(Path("DATA/USERS.VQX").c_str());
         },
         3},
        {"storing failed, the game wrote anyway",
         [&]() {
             seed();
             TDataFile s(dir.c_str(), 4);
             s.AddUser("Nina", nullptr);
             {
                 // Every file write fails (a full disk, as far as the program can tell).
                 rlimit old{}, none{};
                 getrlimit(RLIMIT_FSIZE, &old);
                 none = old;
                 none.rlim_cur = 0;
                 auto handler = signal(SIGXFSZ, SIG_IGN);
                 setrlimit(RLIMIT_FSIZE, &none);
                 EXPECT_FALSE(s.Save());
                 setrlimit(RLIMIT_FSIZE, &old);
                 signal(SIGXFSZ, handler);
             }
             s.SetCurrentUser("Nina");
             s.AppendJournal(1, "n", 1);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system(("rm -rf '" + dir + "DATA'").c_str()), 0);
        c.before();
        {
            TDataFile s(dir.c_str(), 4);
            s.AddUser("Paul", nullptr);   // nothing when already stored
            s.AddUser("Otto", nullptr);
            ASSERT_TRUE(s.Save());
        }
        TDataFile check(dir.c_str(), 4);
        for (const char* name : {"Paul", "Otto"}) {
            ASSERT_NE(check.FindUser(name), nullptr) << name;
            EXPECT_GT(TDataFile::RecordId(check.FindUser(name)), c.oldId) << name;
            bool met = true;
            Export(check, name, &met);
            EXPECT_FALSE(met) << name << " shows another pupil's records";
        }
    }

    // The mark of the ids given stays after the records, where a reader of
    // the records alone does not look: the count and the records are as before.
    ASSERT_EQ(system(("rm -rf '" + dir + "DATA'").c_str()), 0);
    seed();
    {
        TDataFile s(dir.c_str(), 4);
        s.RemoveUser("Lena");
        ASSERT_TRUE(s.Save());
    }
    Bytes file = ReadBytes("DATA/USERS.VQX");
    Bytes expected = Image().users().le(2).name("Anna").le(1).le(0).name("Bert").le(2).le(0).raw("IDS\x1A").le(3).b;
    EXPECT_EQ(Hex(file), Hex(expected));
}

TEST_F(DataFileTest, NamesMatchIgnoringCase) {
    TDataFile store(dir.c_str(), 4);
    store.AddUser("Anna", "1111");
    store.AddUser("ANNA", "2222");
    EXPECT_EQ(store.count, 1);
    unsigned char* r = store.FindUser("aNnA");
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(TDataFile::RecordName(r), "Anna");
    store.StorePayload("anna", "3333");
    EXPECT_EQ(memcmp(TDataFile::RecordPayload(r), "3333", 4), 0);
    EXPECT_EQ(store.FindUser("Ann"), nullptr);
    EXPECT_EQ(store.FindUser("Annab"), nullptr);
    store.AddUser("", "xxxx");
    store.AddUser(nullptr, "xxxx");
    EXPECT_EQ(store.count, 1);
    TStringList names;
    store.ListNames(names);
    ASSERT_EQ(names.count, 1);
    EXPECT_STREQ(names.StringAt(0), "Anna");
}

// Accented capitals of Latin-1 fold like A-Z, in one copy of the store and
// when two copies save in turn; signs and letters without a capital stay
// themselves.
TEST_F(DataFileTest, AccentedNamesMatchIgnoringCase) {
    struct Case { const char *stored, *asked; bool same; };
    const Case cases[] = {
        {"Nicol\xF2", "NICOL\xD2", true},    // o grave
        {"\xC9lodie", "\xE9LODIE", true},     // E acute at the start
        {"\xDEor", "\xFEor", true},           // thorn, the last capital
        {"Nicol\xF2", "Nicolo", false},       // the accent counts
        {"A\xD7" "B", "A\xF7" "B", false},          // multiplication and division signs
        {"Ma\xDF", "MA\xFF", false},          // sharp s and y diaeresis have no capital
    };
    for (const Case& c : cases) {
        std::string cmd = "rm -rf '" + dir + "DATA'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        TDataFile store(dir.c_str(), 4);
        store.AddUser(c.stored, "1111");
        store.AddUser(c.asked, "2222");
        EXPECT_EQ(store.count, c.same ? 1 : 2) << c.stored << " / " << c.asked;
        EXPECT_EQ(store.FindUser(c.asked) == store.FindUser(c.stored), c.same) << c.stored;

        ASSERT_EQ(system(cmd.c_str()), 0);
        TDataFile first(dir.c_str(), 4), second(dir.c_str(), 4);
        first.AddUser(c.stored, "1111");
        second.AddUser(c.asked, "2222");
        ASSERT_TRUE(first.Save());
        ASSERT_TRUE(second.Save());
        TDataFile again(dir.c_str(), 4);
        EXPECT_EQ(again.count, c.same ? 1 : 2) << "saved in turn: " << c.stored;
        unsigned char* r = again.FindUser(c.stored);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(memcmp(TDataFile::RecordPayload(r), c.same ? "2222" : "1111", 4), 0) << c.stored;
    }
}

TEST_F(DataFileTest, PurgeRemovesOneUserAndKeepsTheOthersInOrder) {
    TDataFile store(dir.c_str(), 4);
    store.AddUser("Red", nullptr);
    store.AddUser("Blue", nullptr);
    for (int i = 0; i < 6; ++i) {
        store.SetCurrentUser(i % 2 ? "Blue" : "Red");
        std::string p = "e" + std::to_string(i);
        store.AppendJournal(i, p.data(), static_cast<int32_t>(p.size()));
    }
    bool met = false;
    EXPECT_EQ(Export(store, "Red", &met), "0:e0\n2:e2\n4:e4\n");
    EXPECT_TRUE(met);
    store.PurgeJournal("red");
    EXPECT_EQ(Export(store, "Red", &met), "");
    EXPECT_FALSE(met);
    EXPECT_EQ(Export(store, "Blue", &met), "1:e1\n3:e3\n5:e5\n");
    EXPECT_TRUE(met);
    EXPECT_NE(access(Path("DATA/TEMP.TMP").c_str(), F_OK), 0);
}

// A full disk (every write fails): the export still tells that the user has
// entries, says why the report is missing, hands out no path, and leaves no
// earlier report to pass for this one; a purge says it failed and changes
// nothing. The finisher's lines end a report that met the user.
TEST_F(DataFileTest, AReportThatCannotBeWrittenIsSaidToBeMissing) {
    TDataFile store(dir.c_str(), 4);
    store.AddUser("Red", nullptr);
    store.AddUser("Blue", nullptr);
    store.SetCurrentUser("Red");
    store.AppendJournal(1, "r", 1);
    store.SetCurrentUser("Blue");
    store.AppendJournal(2, "b", 1);
    auto finish = [](void*) -> std::optional<std::string> { return std::string("end\n"); };
    std::string path, failure = "x";
    ASSERT_TRUE(store.ExportJournal("Red", &path, Collect, nullptr, &failure, finish));
    EXPECT_EQ(failure, "");
    Bytes report = ReadBytes("DATA/LAST.TXT");
    EXPECT_EQ(std::string(report.begin(), report.end()), "1:r\nend\n");
    Bytes journal = ReadBytes("DATA/USERS.DAT");

    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit none = old;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    bool met = store.ExportJournal("Blue", &path, Collect, nullptr, &failure, finish);
    bool purged = store.PurgeJournal("Blue");
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(met) << "Blue has entries, written or not";
    EXPECT_EQ(failure, strerror(EFBIG));
    EXPECT_EQ(path, "");
    EXPECT_NE(access(Path("DATA/LAST.TXT").c_str(), F_OK), 0) << "Red's report is gone";
    EXPECT_FALSE(purged);
    EXPECT_EQ(ReadBytes("DATA/USERS.DAT"), journal);
}

TEST_F(DataFileTest, ExportAndPurgeOfUnknownUsersOrMissingJournal) {
    TDataFile store(dir.c_str(), 4);
    store.AddUser("Red", nullptr);
    std::string path;
    EXPECT_FALSE(store.ExportJournal("Red", &path, Collect, nullptr));   // no journal yet
    EXPECT_TRUE(path.empty());
    store.SetCurrentUser("Red");
    store.AppendJournal(1, "a", 1);
    EXPECT_FALSE(store.ExportJournal("Nobody", &path, Collect, nullptr));
    Bytes before = ReadBytes("DATA/USERS.DAT");
    store.PurgeJournal("Nobody");
    EXPECT_EQ(ReadBytes("DATA/USERS.DAT"), before);
}

TEST_F(DataFileTest, ForeignJournalIsNeitherReadNorChanged) {
    TDataFile store(dir.c_str(), 4);
    store.AddUser("Red", nullptr);
    store.SetCurrentUser("Red");
    Bytes foreign = Image().raw("XYZ!").le(1).le(1).le(1).raw("q").b;
    WriteBytes("DATA/USERS.DAT", foreign);
    bool met = true;
    Export(store, "Red", &met);
    EXPECT_FALSE(met);
    store.PurgeJournal("Red");
    EXPECT_EQ(ReadBytes("DATA/USERS.DAT"), foreign);
    EXPECT_NE(access(Path("DATA/TEMP.TMP").c_str(), F_OK), 0);
}

// Damaged or hostile files: reading stops at the damage, keeps what came
// before, and never reads or allocates past the file.
TEST_F(DataFileTest, DamagedUsersFilesKeepWhatIsReadable) {
    Bytes red = Image().name("Red").le(1).raw("aaaa").b;
    Bytes blue = Image().name("Blue").le(2).raw("bbbb").b;
    Bytes noEnd = Image().name("").le(3).raw("cccc").b;
    memset(noEnd.data(), 'Z', 24);
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::string> names;
    } cases[] = {
        {"count larger than the file", Image().users().le(1000000).raw(std::string(red.begin(), red.end())).b, {"Red"}},
        {"huge count", Image().users().le(0x7FFFFFFF).b, {}},
        {"negative count", Image().users().le(-5).raw(std::string(red.begin(), red.end())).b, {}},
        {"last record cut short",
         Image().users().le(2).raw(std::string(red.begin(), red.end())).raw(std::string(blue.begin(), blue.end() - 1)).b,
         {"Red"}},
        {"name without its zero", Image().users().le(1).raw(std::string(noEnd.begin(), noEnd.end())).b,
         {"ZZZZZZZZZZZZZZZZZZZZZZZ"}},
        {"wrong magic", Image().raw("VQX\x1B").le(1).raw(std::string(red.begin(), red.end())).b, {}},
        {"header cut short", Image().raw("VQX").b, {}},
        {"empty file", Bytes(), {}},
    };
    ASSERT_EQ(mkdir(Path("DATA").c_str(), 0777), 0);
    for (const Case& c : cases) {
        WriteBytes("DATA/USERS.VQX", c.file);
        TDataFile store(dir.c_str(), 4);
        TStringList names;
        store.ListNames(names);
        std::vector<std::string> got;
        for (int i = 0; i < names.count; ++i) got.push_back(names.StringAt(i));
        EXPECT_EQ(got, c.names) << c.what;
        EXPECT_EQ(store.storedCount, static_cast<int32_t>(c.names.size())) << c.what;
    }
}

TEST_F(DataFileTest, DamagedJournalsStopAtTheDamage) {
    Bytes good = Image().journal().le(1).le(4).le(2).raw("ok").le(2).le(4).le(1).raw("x").b;
    struct Case {
        const char* what;
        Bytes tail;
    } cases[] = {
        {"negative size", Image().le(1).le(5).le(-1).raw("zzzz").b},
        {"size past the end", Image().le(1).le(5).le(1000000).raw("zzzz").b},
        {"size just past the end", Image().le(1).le(5).le(5).raw("zzzz").b},
        {"header cut short", Image().le(1).le(5).b},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(system(("rm -rf '" + dir + "DATA'").c_str()), 0);
        TDataFile store(dir.c_str(), 4);
        store.AddUser("Red", nullptr);
        store.AddUser("Blue", nullptr);
        Bytes file = good;
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        WriteBytes("DATA/USERS.DAT", file);
        EXPECT_EQ(Export(store, "Red"), "4:ok\n") << c.what;
        // Purging keeps the unreadable rest byte for byte.
        store.PurgeJournal("Blue");
        Bytes expected = Image().journal().le(1).le(4).le(2).raw("ok").b;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Hex(ReadBytes("DATA/USERS.DAT")), Hex(expected)) << c.what;
    }
}

// Two copies of the program on one folder: each keeps the other's changes.
TEST_F(DataFileTest, SaveMergesWithChangesOfAnotherCopy) {
    {
        TDataFile seed(dir.c_str(), 4);
        seed.AddUser("Red", "r000");
        seed.AddUser("Blue", "b000");
        seed.AddUser("Gray", "g000");
        seed.Save();
    }
    TDataFile a(dir.c_str(), 4), b(dir.c_str(), 4);
    a.StorePayload("Red", "r111");
    a.AddUser("Green", "n111");
    a.SetCurrentUser("Green");
    b.StorePayload("Blue", "b222");
    b.AddUser("Pink", "p222");   // takes id 4 in b, as Green does in a
    b.RemoveUser("Gray");
    b.Save();
    a.Save();   // a's older list must not undo b's changes

    TDataFile check(dir.c_str(), 4);
    std::map<std::string, std::pair<int32_t, std::string>> got;
    for (TElement* e = check.First(); e; e = e->next)
        got[TDataFile::RecordName(e->data)] = {TDataFile::RecordId(e->data),
                                               std::string(reinterpret_cast<char*>(e->data + 28), 4)};
    std::map<std::string, std::pair<int32_t, std::string>> expected = {
        {"Red", {1, "r111"}}, {"Blue", {2, "b222"}}, {"Pink", {4, "p222"}}, {"Green", {5, "n111"}}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(a.currentUserId, 5);   // follows the user's new id
    EXPECT_EQ(a.count, 4);           // a now sees b's users

    // A user removed by one copy stays removed when the other saves.
    b.Load();
    b.RemoveUser("Red");
    b.Save();
    a.StorePayload("Blue", "b333");
    a.Save();
    TDataFile last(dir.c_str(), 4);
    EXPECT_EQ(last.FindUser("Red"), nullptr);
    ASSERT_NE(last.FindUser("Blue"), nullptr);
    EXPECT_EQ(memcmp(TDataFile::RecordPayload(last.FindUser("Blue")), "b333", 4), 0);
}

TEST_F(DataFileTest, RemovedAndAddedAgainIsANewUser) {
    {
        TDataFile seed(dir.c_str(), 4);
        seed.AddUser("Red", "r000");
        seed.AddUser("Blue", "b000");
        seed.Save();
    }
    TDataFile a(dir.c_str(), 4);
    a.RemoveUser("Blue");
    a.AddUser("Blue", "b111");
    a.AddUser("Temp", "t000");
    a.RemoveUser("Temp");
    a.Save();
    TDataFile check(dir.c_str(), 4);
    ASSERT_EQ(check.count, 2);
    EXPECT_EQ(memcmp(TDataFile::RecordPayload(check.FindUser("Blue")), "b111", 4), 0);
    EXPECT_EQ(check.FindUser("Temp"), nullptr);
}

// Writes kind:word,word... of an entry of int32 words.
std::optional<std::string> Words(int32_t kind, const unsigned char* data, int32_t size, void*) {
    std::string s = std::to_string(kind) + ":";
    for (int32_t at = 0; at + 4 <= size; at += 4) {
        int32_t v;
        memcpy(&v, data + at, 4);
        s += (at ? "," : "") + std::to_string(v);
    }
    return s + "\n";
}

// Reads a journal image entry by entry; false at a torn or foreign spot.
struct JournalEntry {
    int32_t id, kind, size;
    std::vector<int32_t> words;   // the payload as int32s
};
bool ParseJournal(const Bytes& j, std::vector<JournalEntry>& out, std::string& why) {
    if (j.size() < 4 || memcmp(j.data(), "DAT\x1A", 4) != 0) return why = "no magic", false;
    auto le = [&](size_t p) {
        int32_t v;
        memcpy(&v, &j[p], 4);
        return v;
    };
    size_t at = 4;
    while (at < j.size()) {
        if (at + 12 > j.size()) return why = "torn header at " + std::to_string(at), false;
        JournalEntry e{le(at), le(at + 4), le(at + 8), {}};
        if (e.size < 0 || e.size % 4 != 0 || at + 12 + e.size > j.size())
            return why = "torn entry at " + std::to_string(at), false;
        for (int32_t k = 0; k < e.size; k += 4) e.words.push_back(le(at + 12 + k));
        out.push_back(e);
        at += 12 + e.size;
    }
    return true;
}

// Several processes append to one journal at once while another purges a
// user again and again and another exports reports: every entry arrives
// once, whole, each writer's entries keep their order, every report is a
// whole prefix of one writer's entries, and the purged user has none left.
// DORVA_STRESS=full runs the full count (8 writers of 10,000 entries).
TEST_F(DataFileTest, ConcurrentAppendsPurgesAndExportsLoseNothing) {
    const char* stress = getenv("DORVA_STRESS");
    const bool full = stress && std::string(stress) == "full";
    const int writers = 8, perWriter = full ? 10000 : 1500, purges = full ? 40 : 8;
    const int32_t kEntry = 7, kGone = 9;
    {
        TDataFile seed(dir.c_str(), 4);
        seed.AddUser("Gone", nullptr);
        seed.Save();
        seed.SetCurrentUser("Gone");
        for (int i = 0; i < 200; ++i) seed.AppendJournal(kGone, &i, 4);
    }
    std::vector<pid_t> kids;
    auto spawn = [&](std::function<int()> body) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(body());
        kids.push_back(pid);
    };
    for (int w = 0; w < writers; ++w)
        spawn([&, w] {
            TDataFile store(dir.c_str(), 4);
            std::string name = "Writer" + std::to_string(w);
            store.AddUser(name.c_str(), nullptr);
            store.Save();   // merges with the other writers' users
            store.SetCurrentUser(name.c_str());
            for (int i = 0; i < perWriter; ++i) {
                int32_t v[2] = {w, i};
                store.AppendJournal(kEntry, v, static_cast<int32_t>(sizeof v) - (i % 3 == 0 ? 4 : 0));
            }
            return 0;
        });
    // Purges "Gone" while the writers append, after giving it new entries each time.
    spawn([&] {
        TDataFile store(dir.c_str(), 4);
        store.SetCurrentUser("Gone");
        for (int round = 0; round < purges; ++round) {
            for (int i = 0; i < 20; ++i) store.AppendJournal(kGone, &i, 4);
            store.PurgeJournal("Gone");
            usleep(2000);
        }
        return 0;
    });
    // Exports Writer0's report again and again: always a whole prefix.
    spawn([&] {
        TDataFile store(dir.c_str(), 4);
        long seen = -1;
        for (int round = 0; round < 2000 && seen < perWriter; ++round) {
            store.Load();
            if (!store.FindUser("Writer0")) {
                usleep(1000);
                continue;
            }
            std::string path;
            store.ExportJournal("Writer0", &path, Words, nullptr);
            Bytes bytes = ReadBytes("DATA/LAST.TXT");
            std::string text(bytes.begin(), bytes.end()), expect;
            long n = 0;
            for (; expect.size() < text.size(); ++n) expect += n % 3 == 0 ? "7:0\n" : "7:0," + std::to_string(n) + "\n";
            if (text != expect) {
                fprintf(stderr, "report of %zu bytes is not a whole prefix\n", text.size());
                return 10;
            }
            if (n < seen) return 11;   // a report lost entries it once had
            seen = n;
        }
        return seen > 0 ? 0 : 12;
    });
    for (pid_t k : kids) {
        int status = 0;
        waitpid(k, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    TDataFile store(dir.c_str(), 4);
    ASSERT_EQ(store.count, writers + 1);
    std::map<int32_t, int> writerOfId;
    for (int w = 0; w < writers; ++w) {
        unsigned char* r = store.FindUser(("Writer" + std::to_string(w)).c_str());
        ASSERT_NE(r, nullptr) << w;
        writerOfId[TDataFile::RecordId(r)] = w;
    }
    ASSERT_EQ(writerOfId.size(), static_cast<size_t>(writers));   // ids are unique
    int32_t goneId = TDataFile::RecordId(store.FindUser("Gone"));

    std::vector<JournalEntry> entries;
    std::string why;
    ASSERT_TRUE(ParseJournal(ReadBytes("DATA/USERS.DAT"), entries, why)) << why;
    std::vector<int> next(writers, 0);
    for (const JournalEntry& e : entries) {
        ASSERT_NE(e.id, goneId) << "an entry of the purged user is left";
        ASSERT_TRUE(writerOfId.count(e.id)) << "entry of unknown user " << e.id;
        int w = writerOfId[e.id], i = next[w]++;
        ASSERT_EQ(e.kind, kEntry);
        ASSERT_EQ(e.size, i % 3 == 0 ? 4 : 8) << "writer " << w << " entry " << i;
        ASSERT_EQ(e.words[0], w);
        if (e.size == 8) {
            ASSERT_EQ(e.words[1], i) << "writer " << w;
        }
    }
    EXPECT_EQ(entries.size(), static_cast<size_t>(writers * perWriter));
    for (int w = 0; w < writers; ++w) EXPECT_EQ(next[w], perWriter) << w;
}

// A copy killed in the middle of Save leaves the old or the new users file.
TEST_F(DataFileTest, KilledSaveLeavesOldOrNewFile) {
    Bytes payloadA(160, 'A'), payloadB(160, 'B');
    {
        TDataFile seed(dir.c_str(), 160);
        for (int i = 0; i < 200; ++i) seed.AddUser(("User" + std::to_string(i)).c_str(), payloadA.data());
        seed.Save();
    }
    Bytes oldImage = ReadBytes("DATA/USERS.VQX");
    Bytes newImage = oldImage;
    for (int i = 0; i < 200; ++i) memset(&newImage[8 + i * 188 + 28], 'B', 160);

    // Stops the writer after part of the temporary file, as a crash would.
    for (size_t stopAt : {size_t(1), size_t(8), oldImage.size() / 2, oldImage.size()}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            static size_t limit;
            limit = stopAt;
            TAtomicFile::afterWrite = [](size_t total) {
                if (total >= limit) raise(SIGKILL);
            };
            TDataFile store(dir.c_str(), 160);
            for (int i = 0; i < 200; ++i) store.StorePayload(("User" + std::to_string(i)).c_str(), payloadB.data());
            store.Save();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << stopAt;
        EXPECT_EQ(ReadBytes("DATA/USERS.VQX"), oldImage) << stopAt;
    }

    // Killed at arbitrary moments while saving again and again.
    srand(7);
    for (int round = 0; round < 12; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TDataFile store(dir.c_str(), 160);
            for (int n = 0;; ++n) {
                for (int i = 0; i < 200; ++i)
                    store.StorePayload(("User" + std::to_string(i)).c_str(), (n % 2 ? payloadA : payloadB).data());
                store.Save();
            }
        }
        usleep(static_cast<useconds_t>(500 + rand() % 20000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        Bytes now = ReadBytes("DATA/USERS.VQX");
        EXPECT_TRUE(now == oldImage || now == newImage) << "round " << round << ", " << now.size() << " bytes";
    }
}

}  // namespace

namespace {

using Notices = std::vector<TDataFile::Notice>;

std::string Describe(const Notices& n) {
    std::string s;
    for (const TDataFile::Notice& x : n) s += std::to_string(x.kind) + ":" + std::to_string(x.error) + ":" + x.file + " ";
    return s;
}

}  // namespace

// Before appending, a journal torn at its end is cut back to its last whole
// entry; one that cannot be read is kept aside whole and a new one begun
// with what could be read. Each is said once.
TEST_F(DataFileTest, AppendMendsATornOrDamagedJournal) {
    Bytes good = Image().journal().le(1).le(4).le(2).raw("ok").b;
    Bytes added = Image().le(1).le(9).le(1).raw("n").b;   // the entry appended here
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    Bytes longDamage = Image().le(1).le(4).le(1000000).b;
    longDamage.resize(longDamage.size() + 5000, 'z');
    const struct Case {
        const char* what;
        Bytes file;
        Bytes after;        // the journal after one append
        const char* aside;  // the damaged file kept under this name, or ""
        TDataFile::NoticeKind notice;
    } cases[] = {
        {"header cut short", join(good, Image().le(1).le(5).b), join(good, added), "", TDataFile::JournalCut},
        {"payload cut short", join(good, Image().le(1).le(4).le(20).raw("9 + 10 =").b), join(good, added), "",
         TDataFile::JournalCut},
        {"magic cut short", Image().raw("DA").b, join(Image().journal().b, added), "", TDataFile::JournalCut},
        {"random bytes", Image().raw("\x91\x02garbage of no kind at all").b, join(Image().journal().b, added),
         "USERS-DAMAGED-1.DAT", TDataFile::JournalSetAside},
        {"long damage after whole entries", join(good, longDamage), join(good, added), "USERS-DAMAGED-1.DAT",
         TDataFile::JournalSetAside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system(("rm -rf '" + dir + "DATA'").c_str()), 0);
        TDataFile store(dir.c_str(), 4);
        store.AddUser("Red", nullptr);
        store.SetCurrentUser("Red");
        WriteBytes("DATA/USERS.DAT", c.file);
        EXPECT_TRUE(store.AppendJournal(9, "n", 1));
        EXPECT_EQ(Hex(ReadBytes("DATA/USERS.DAT")), Hex(c.after));
        if (*c.aside) {
            EXPECT_EQ(ReadBytes(std::string("DATA/") + c.aside), c.file) << "kept whole";
        }
        Notices n = store.TakeNotices();
        ASSERT_EQ(n.size(), 1u) << Describe(n);
        EXPECT_EQ(n[0].kind, c.notice);
        EXPECT_EQ(n[0].file, c.aside);
        // Whole now: the next append says nothing.
        EXPECT_TRUE(store.AppendJournal(9, "n", 1));
        EXPECT_EQ(Describe(store.TakeNotices()), "");
        EXPECT_EQ(Hex(ReadBytes("DATA/USERS.DAT")), Hex(join(c.after, added)));
    }

    // Another copy torn mid-entry between two appends of this one; a second
    // damaged journal does not take the first one's place.
    ASSERT_EQ(system(("rm -rf '" + dir + "DATA'").c_str()), 0);
    TDataFile store(dir.c_str(), 4);
    store.AddUser("Red", nullptr);
    store.SetCurrentUser("Red");
    store.AppendJournal(9, "n", 1);
    FILE* f = fopen(Path("DATA/USERS.DAT").c_str(), "ab");
    fwrite("\x02\0\0\0\x04\0\0\0", 1, 8, f);
    fclose(f);
    store.AppendJournal(9, "n", 1);
    EXPECT_EQ(Hex(ReadBytes("DATA/USERS.DAT")), Hex(join(join(Image().journal().b, added), added)));
    for (const char* aside : {"USERS-DAMAGED-1.DAT", "USERS-DAMAGED-2.DAT"}) {
        WriteBytes("DATA/USERS.DAT", Image().raw("not a journal").b);
        store.AppendJournal(9, "n", 1);
        EXPECT_EQ(ReadBytes(std::string("DATA/") + aside), Image().raw("not a journal").b);
    }
    EXPECT_EQ(Describe(store.TakeNotices()), "2:0: 3:0:USERS-DAMAGED-1.DAT 3:0:USERS-DAMAGED-2.DAT ");

    // Without the lock (its file cannot be written) what looks torn may be
    // another copy's entry on its way: nothing is cut or moved.
    unlink(Path("DATA/USERS.LCK").c_str());
    ASSERT_EQ(mkdir(Path("DATA/USERS.LCK").c_str(), 0755), 0);
    Bytes torn = join(Image().journal().b, Image().le(2).le(4).b);
    WriteBytes("DATA/USERS.DAT", torn);
    TDataFile unlocked(dir.c_str(), 4);
    unlocked.AddUser("Red", nullptr);
    unlocked.SetCurrentUser("Red");
    EXPECT_TRUE(unlocked.AppendJournal(9, "n", 1));
    EXPECT_EQ(Hex(ReadBytes("DATA/USERS.DAT")), Hex(join(torn, added)));
    EXPECT_EQ(Describe(unlocked.TakeNotices()), "");
}

// An entry that cannot be written says why, once for a run of failures.
TEST_F(DataFileTest, FailedAppendsSayWhyOnce) {
    const struct Case {
        const char* what;
        std::function<void()> spoil;
        int error;
    } cases[] = {
        {"the journal is a folder", [&] { mkdir(Path("DATA/USERS.DAT").c_str(), 0755); }, EISDIR},
        {"the disk is full", [&] { symlink("/dev/full", Path("DATA/USERS.DAT").c_str()); }, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system(("rm -rf '" + dir + "DATA'").c_str()), 0);
        TDataFile store(dir.c_str(), 4);
        store.AddUser("Red", nullptr);
        store.SetCurrentUser("Red");
        c.spoil();
        EXPECT_FALSE(store.AppendJournal(1, "a", 1));
        EXPECT_FALSE(store.AppendJournal(2, "b", 1));
        Notices n = store.TakeNotices();
        ASSERT_EQ(n.size(), 1u) << Describe(n);
        EXPECT_EQ(n[0].kind, TDataFile::JournalNotWritten);
        EXPECT_EQ(n[0].error, c.error);
        EXPECT_FALSE(store.AppendJournal(3, "c", 1));
        EXPECT_EQ(store.TakeNotices().size(), 1u) << "told again only after the last one was taken";
    }
}

// Temporary files of a store killed on its way are removed by the next
// store: under the lock all of them (a live store would hold it), without
// the lock only old ones.
TEST_F(DataFileTest, StaleTemporaryFilesGoAtTheNextStore) {
    const char* const temps[] = {"USERS.VQX.a1B2c3", "LAST.TXT.Zz9y8x"};
    const char* const others[] = {"USERS.VQX.longer-name", "USERS.VQX", "NOTES.TXT"};
    auto make = [&](const char* name, time_t age) {
        WriteBytes(std::string("DATA/") + name, Image().raw("x").b);
        struct timeval t[2];
        gettimeofday(&t[0], nullptr);
        t[0].tv_sec -= age;
        t[1] = t[0];
        utimes(Path(std::string("DATA/") + name).c_str(), t);
    };
    auto exists = [&](const char* name) { return access(Path(std::string("DATA/") + name).c_str(), F_OK) == 0; };
    {
        TDataFile store(dir.c_str(), 4);
        store.AddUser("Red", nullptr);
        ASSERT_TRUE(store.Save());
        for (const char* t : temps) make(t, 0);
        for (const char* o : others)
            if (!exists(o)) make(o, 0);
        store.AddUser("Blue", nullptr);
        ASSERT_TRUE(store.Save());
    }
    for (const char* t : temps) EXPECT_FALSE(exists(t)) << t;
    for (const char* o : others) EXPECT_TRUE(exists(o)) << o;
    EXPECT_NE(TDataFile(dir.c_str(), 4).FindUser("Blue"), nullptr);

    // No lock to be had (the lock file cannot be written): a new temporary
    // file may be another copy's store under way and stays.
    unlink(Path("DATA/USERS.LCK").c_str());
    ASSERT_EQ(mkdir(Path("DATA/USERS.LCK").c_str(), 0755), 0);
    make("USERS.VQX.young1", 5);
    make("USERS.VQX.old123", 120);
    {
        TDataFile store(dir.c_str(), 4);
        store.AddUser("Gray", nullptr);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(exists("USERS.VQX.young1"));
    EXPECT_FALSE(exists("USERS.VQX.old123"));
}
