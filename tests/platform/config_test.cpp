/*
 * Writes small ini files and string tables, reads them back through the configuration and
 * string-table functions, and compares the results with expected values. The string-table tests
 * lay out a count, an index of key and offset pairs, and zero-terminated texts, then register the
 * block with SetStringTable. That registration is shared by the whole process and is what GetText
 * reads, so each test detaches its table when done.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/config.h"

namespace {

// The process id in the name keeps test processes running at the same time off each other's files.
// The caller removes the file.
std::string WriteTemp(const char* name, const std::string& bytes) {
    std::string path = testing::TempDir() + "dorva_cfg_" + std::to_string(getpid()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
}

// A string table built byte by byte, in an exact-size heap block so that
// AddressSanitizer sees any read past its end.
struct RawTable {
    std::vector<unsigned char> bytes;
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void Text(const std::string& s, bool terminate = true) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        if (terminate) bytes.push_back(0);
    }
    std::unique_ptr<unsigned char[]> block;
    void Install() {
        block.reset(new unsigned char[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), block.get());
        SetStringTable(block.get(), bytes.size());
    }
    // The destructor body runs before the members are destroyed, so the table is detached while
    // block still exists.
    ~RawTable() { SetStringTable(nullptr, 0); }
};

}  // namespace

TEST(Config, ReadValueTable) {
    struct Case {
        std::string file;
        const char* section;
        const char* key;
        const char* value;   // null: not found
    };
    // Such a read holds 1023 characters and a terminator, so the AUDIO=5 behind this piece begins
    // the next read and is parsed as a line of its own, even when the first piece is a comment.
    const std::string longPiece(1023, '#');   // fills the first 1024-byte read
    const std::string longComment = ";" + std::string(1022, 'c');
    const std::string longValueLine = "RES=" + std::string(2000, 'x') + "\n";
    // Rules these rows pin down: names match without regard to case, a value loses its comment and
    // trailing blanks but keeps leading ones, blanks around a key belong to the key, the first of
    // two equal keys wins, and a null or empty section means the lines before the first header. An
    // empty value counts as found, unlike null.
    const std::vector<Case> cases = {
        {"[GLOBAL]\nResolution=800x600 ; big screen\n", "global", "RESOLUTION", "800x600"},
        {"[global]\r\nAUDIO=0\r\n", "global", "audio", "0"},
        {"[global]\n FULLSCREEN=0\n", "global", "FULLSCREEN", nullptr},
        {"[global]\nFULLSCREEN =0\n", "global", "FULLSCREEN", nullptr},
        {"[global]\nFULLSCREEN =0\n", "global", "FULLSCREEN ", "0"},
        {"[global]\nAUDIO=\n", "global", "AUDIO", ""},
        {"[global]\nAUDIO= 0 \t\n", "global", "AUDIO", " 0"},
        {"[global]\nAUDIO=0=1\n", "global", "AUDIO", "0=1"},
        {"[other]\nAUDIO=0\n[global]\nJOYSTICK=1\n", "global", "AUDIO", nullptr},
        {"[global]\n[other]\nAUDIO=0\n", "global", "AUDIO", nullptr},
        {"[global]\nAUDIO=1\nAUDIO=0\n", "global", "AUDIO", "1"},
        {"AUDIO=0\n[global]\nAUDIO=1\n", nullptr, "AUDIO", "0"},
        {"AUDIO=0\n[global]\nAUDIO=1\n", "", "AUDIO", "0"},
        {"[global]\nX=1\n", nullptr, "X", nullptr},
        {"[global]\n;AUDIO=0\nAUDIO 0\n", "global", "AUDIO", nullptr},
        {"[ global ]\nAUDIO=0\n", "global", "AUDIO", nullptr},
        {"[global]\n=7\n", "global", "", "7"},
        {"[global]\nAUDIO=0", "global", "AUDIO", "0"},   // no final line end
        {"[global]\n" + longPiece + "AUDIO=5\n", "global", "AUDIO", "5"},
        {"[global]\n" + longComment + "AUDIO=6\n", "global", "AUDIO", "6"},
        {"[global]\n" + longValueLine, "global", "RES", nullptr /* checked below */},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::string path = WriteTemp("table.ini", c.file);
        std::optional<std::string> v = ReadValue(path.c_str(), c.section, c.key);
        std::string what = "file \"" + c.file.substr(0, 60) + "\" key \"" + c.key + "\"";
        // The long-value row is recognised by being last, so new rows go before it. Its first
        // piece has 1023 characters, of which RES= takes 4, leaving 1019.
        if (i + 1 == cases.size()) {
            ASSERT_TRUE(v) << what;
            EXPECT_EQ(*v, std::string(1019, 'x')) << what;   // first piece only
        } else if (!c.value) {
            EXPECT_FALSE(v) << what;
        } else {
            ASSERT_TRUE(v) << what;
            EXPECT_EQ(*v, c.value) << what;
        }
        remove(path.c_str());
    }
}

// Unlike ReadValue, which reports an empty value as found, GetConfig treats it as missing and
// returns the default; a null default becomes an empty string.
TEST(Config, GetConfigFallsBackToTheDefault) {
    std::string path = WriteTemp("get.ini", "[global]\nAUDIO=\nFULLSCREEN=0\n");
    struct Case { const char *path, *key, *def, *out; };
    const Case cases[] = {
        {path.c_str(), "AUDIO", "1", "1"},          // empty value
        {path.c_str(), "FULLSCREEN", "1", "0"},
        {path.c_str(), "JOYSTICK", "1", "1"},       // missing key
        {"/nonexistent/config.ini", "AUDIO", "1", "1"},
        {path.c_str(), "RESOLUTION", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetConfig(c.path, "global", c.key, c.def), c.out) << c.path << " " << c.key;
    }
    EXPECT_EQ(GetConfig(path.c_str(), "global", "NONE", nullptr), "");
    remove(path.c_str());
}

TEST(StringTable, FindsEveryTextAndMissesCleanly) {
    for (int n : {1, 2, 5}) {
        SCOPED_TRACE(n);
        RawTable t;
        t.U32(n);
        // Texts start after the 4-byte count and 8 bytes per record: at 20 for n = 2, with the
        // second text at 27, since "text 0" takes 7 bytes with its terminator.
        uint32_t off = 4 + 8 * n;
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) {
            texts.push_back("text " + std::to_string(i));
            // The first number fills the high 16 bits, so keys rise with i and the index stays
            // sorted: i = 1 gives 65536 + 4.
            t.U32(static_cast<uint32_t>(i) * 65536 + 3 + i);   // (i, 3 + i)
            t.U32(off);
            off += texts.back().size() + 1;
        }
        for (const std::string& s : texts) t.Text(s);
        t.Install();
        for (int i = 0; i < n; ++i) EXPECT_EQ(std::string(GetText(i, 3 + i)), texts[i]);
        EXPECT_STREQ(GetText(0, 0), "");
        EXPECT_STREQ(GetText(n, 0), "");
        EXPECT_STREQ(GetText(0, 65535), "");
    }
    SetStringTable(nullptr, 0);
    EXPECT_STREQ(GetText(0, 1), "");
}

TEST(StringTable, CorruptTablesNeverReadOutside) {
    struct Case {
        const char* what;
        uint32_t count;
        uint32_t offset;      // of the one record (key 1)
        std::string tail;     // bytes after the index
        bool terminate;
        size_t cut;           // bytes removed from the end
        const char* expect;
        bool whole;           // start-up takes it
    };
    // With one record the texts start at 12. "abc" and its terminator end the block at 16, so
    // offset 16 is the first byte outside; offset 4 lands on the key bytes 01 00 00 00 and reads
    // as "\x01". The three cuts leave 11, 4 and 2 bytes.
    const Case cases[] = {
        {"sound", 1, 12, "ok", true, 0, "ok", true},
        {"unterminated last text", 1, 12, "abc", false, 0, "", false},
        {"offset past the end", 1, 4000, "abc", true, 0, "", false},
        {"offset at the end", 1, 16, "abc", true, 0, "", false},
        {"offset into the index", 1, 4, "abc", true, 0, "\x01", false},
        {"count larger than the file", 0xFFFFFFFF, 12, "ok", true, 0, "ok", false},
        {"no texts", 0, 12, "ok", true, 0, "", false},
        {"index cut short", 3, 12, "", true, 2, "", false},
        {"only a count", 5, 0, "", false, 8, "", false},
        {"shorter than a count", 5, 0, "", false, 10, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawTable t;
        t.U32(c.count);
        t.U32(1);
        t.U32(c.offset);
        t.Text(c.tail, c.terminate);
        t.bytes.resize(t.bytes.size() >= c.cut ? t.bytes.size() - c.cut : 0);
        t.Install();
        EXPECT_STREQ(GetText(0, 1), c.expect);
        EXPECT_STREQ(GetText(7, 7), "");
        EXPECT_EQ(StringTableIsWhole(t.block.get(), t.bytes.size()), c.whole);
    }
    // Two texts: the index must be sorted, each key once.
    for (uint32_t second : {2u, 1u, 0u}) {
        RawTable t;
        t.U32(2);
        t.U32(1);
        t.U32(20);
        t.U32(second);
        t.U32(22);
        t.Text("a");
        t.Text("b");
        t.Install();
        EXPECT_EQ(StringTableIsWhole(t.block.get(), t.bytes.size()), second == 2u) << second;
    }
    EXPECT_FALSE(StringTableIsWhole(nullptr, 0));
}

TEST(StringTable, LoadStringTableReadsTheWholeFile) {
    // The explicit length is needed because the literal holds zeros: 12 bytes for the count, key 5
    // and offset 12, then "hi" and its terminator make 15.
    std::string bytes("\x01\0\0\0\x05\0\0\0\x0c\0\0\0hi\0", 15);
    std::string path = WriteTemp("table.str", bytes);
    size_t size = 0;
    unsigned char* block = LoadStringTable(path.c_str(), &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, bytes.size());
    SetStringTable(block, size);
    EXPECT_STREQ(GetText(0, 5), "hi");
    // The loaded block belongs to the caller, so it is detached before being deleted; otherwise
    // GetText would look into freed memory.
    SetStringTable(nullptr, 0);
    delete[] block;
    remove(path.c_str());
    EXPECT_EQ(LoadStringTable(path.c_str()), nullptr);
    EXPECT_EQ(LoadStringTable(testing::TempDir().c_str()), nullptr);   // a folder
}
