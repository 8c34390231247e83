/*
 * Builds string tables and packed archives from small hand-written sources, partly by calling the
 * compiler and the manifest reader directly and partly by running the command-line tools, and
 * reads the results back through GetText and TJoinFile. The tool runs go through the shell, with
 * the error messages caught in a temporary file and the exit status handed back. The active string
 * table is shared by the whole process, so the tests that set one detach it again before its
 * memory goes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/config.h"
#include "platform/joinfile.h"
#include "tools/lib/joinwriter.h"
#include "tools/lib/strcompiler.h"

namespace {

std::string Temp(const std::string& name) {
    return testing::TempDir() + "dorva_tools_" + std::to_string(getpid()) + "_" + name;
}

// A failed open ends just this helper, since ASSERT returns from the function it stands in; the
// calling test goes on.
void WriteText(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs(text.c_str(), f);
    fclose(f);
}

std::string Tool(const char* name) {
    const char* bin = getenv("DORVA_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/tools/" + name;
}

// Runs a tool with two arguments; its exit status, stderr in `err`.
int RunTool(const char* name, const std::string& a, const std::string& b, std::string& err) {
    std::string errPath = Temp("stderr.txt");
    std::string cmd = "'" + Tool(name) + "' '" + a + "' '" + b + "' 2>'" + errPath + "'";
    int status = system(cmd.c_str());
    err.clear();
    if (FILE* f = fopen(errPath.c_str(), "rb")) {
        int c;
        while ((c = fgetc(f)) != EOF) err.push_back(static_cast<char>(c));
        fclose(f);
    }
    remove(errPath.c_str());
    // Minus one matches neither 0 nor 1, the statuses the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(StringCompiler, CompiledTableAnswersGetText) {
    const std::string src =
        "# comment line\n"
        "\n"
        "1\t2\tlater key first\r\n"
        "0\t1\tDorva \xC3\xA8 \\\\ a\\tb\\nc\n"
        "0\t2\t\n"
        "0\t3\n"
        "   \t \n"
        "65535\t65535\tlast\ttab kept";
    std::vector<unsigned char> out;
    std::string error;
    ASSERT_TRUE(CompileStrings(src, "s.txt", out, error)) << error;
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[0], 5);
    uint32_t prev = 0;
    for (int i = 0; i < 5; ++i) {   // keys ascending
        const unsigned char* r = &out[4 + 8 * i];
        // Records of eight bytes follow a four-byte head, and each starts with its key, low byte
        // first. The top byte is cast before the shift because 255 << 24, as in the last key,
        // doesn't fit a signed int.
        uint32_t key = r[0] | r[1] << 8 | r[2] << 16 | static_cast<uint32_t>(r[3]) << 24;
        if (i) {
            EXPECT_GT(key, prev);
        }
        prev = key;
    }
    SetStringTable(out.data(), out.size());
    // The UTF-8 bytes C3 A8 become the single Latin-1 byte E8: 3 * 64 + 40 = 232.
    EXPECT_STREQ(GetText(0, 1), "Dorva \xE8 \\ a\tb\nc");
    EXPECT_STREQ(GetText(1, 2), "later key first");
    EXPECT_STREQ(GetText(0, 2), "");
    EXPECT_STREQ(GetText(0, 3), "");
    EXPECT_STREQ(GetText(65535, 65535), "last\ttab kept");
    EXPECT_STREQ(GetText(0, 4), "");
    SetStringTable(nullptr, 0);
}

TEST(StringCompiler, BadSourcesNameTheLine) {
    struct Case { std::string src, message; };
    const Case cases[] = {
        {"0\t1\tok\n0\t2\t\xE2\x82\xAC euro\n", "s.txt:2: character U+20AC has no Latin-1 code"},
        {"0\t1\tok\n\n0\t1\tagain\n", "s.txt:3: text (0, 1) already given on line 1"},
        {"just text\n", "s.txt:1: expected group<TAB>number<TAB>text"},
        {"x\t1\ttext\n", "s.txt:1: group and number must be numbers 0..65535"},
        {"1\t65536\ttext\n", "s.txt:1: group and number must be numbers 0..65535"},
        {"-1\t1\ttext\n", "s.txt:1: group and number must be numbers 0..65535"},
        {"1\t1\tbad \\q escape\n", "s.txt:1: unknown escape \\q"},
        {"1\t1\t\xC3\n", "s.txt:1: invalid UTF-8"},
        {"1\t1\t\xC0\x80\n", "s.txt:1: invalid UTF-8"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out;
        std::string error;
        EXPECT_FALSE(CompileStrings(c.src, "s.txt", out, error)) << c.src;
        EXPECT_EQ(error, c.message) << c.src;
    }
}

TEST(StringCompiler, CommandLineExitStatus) {
    std::string src = Temp("src.txt"), out = Temp("out.str"), err;
    WriteText(src, "3\t4\tciao\n");
    ASSERT_EQ(RunTool("strcomp", src, out, err), 0) << err;
    size_t size = 0;
    unsigned char* table = LoadStringTable(out.c_str(), &size);
    ASSERT_NE(table, nullptr);
    SetStringTable(table, size);
    EXPECT_STREQ(GetText(3, 4), "ciao");
    SetStringTable(nullptr, 0);
    delete[] table;

    WriteText(src, "3\t4\tciao\n3\t4\tdup\n");
    // The first run's output has to go, or the check below would find that file and say nothing
    // about what the failed run wrote.
    remove(out.c_str());
    EXPECT_EQ(RunTool("strcomp", src, out, err), 1);
    EXPECT_NE(err.find(":2:"), std::string::npos) << err;
    EXPECT_NE(access(out.c_str(), F_OK), 0);   // nothing written on error
    remove(src.c_str());
}

TEST(JoinPack, ManifestToArchive) {
    std::string dir = Temp("pack");
    ASSERT_EQ(system(("mkdir -p '" + dir + "/sub'").c_str()), 0);
    // A thousand equal bytes pack well, so this entry is compressed and gets a packedSize above
    // zero; the three bytes of two.txt are stored as they are, with packedSize 0.
    WriteText(dir + "/sub/one.txt", std::string(1000, 'o'));
    WriteText(dir + "/two.txt", "two");
    WriteText(dir + "/m.txt",
              "# made by a test\n"
              "\n"
              "7\t0\tfirst-entry-with-long-name\tsub/one.txt\r\n"
              "7\t1\tgap\t-\n"
              "9\t3\ttwo\t" + dir + "/two.txt\n");
    std::string out = dir + "/out.bin", err;
    ASSERT_EQ(RunTool("joinpack", out, dir + "/m.txt", err), 0) << err;
    TJoinFile j(out.c_str());
    ASSERT_EQ(j.ReadDirectory(), 3);
    auto* e = j.LoadEntry(7, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(e->data), e->dataSize), std::string(1000, 'o'));
    EXPECT_GT(e->packedSize, 0u);
    EXPECT_EQ(std::string(e->name, e->nameLength), "first-entry-wi");
    EXPECT_EQ(static_cast<TJoinElement*>(j.At(1))->size, 0u);
    // The second argument counts within the group and isn't the subId: the entry with subId 3 is
    // the first of group 9, so it is asked for as 0.
    e = j.LoadEntry(9, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->subId, 3);
    EXPECT_STREQ(reinterpret_cast<char*>(e->data), "two");
    EXPECT_EQ(e->packedSize, 0u);

    struct Case { std::string manifest, message; };
    const Case cases[] = {
        {"1\t0\tname\n", ":1: expected id<TAB>subId<TAB>name<TAB>path"},
        {"#\n70000\t0\tn\t-\n", ":2: id and subId must be numbers 0..65535"},
        {"1\t0\tn\tmissing.txt\n", ":1: cannot read " + dir + "/missing.txt"},
        {"1\t0\tn\t\n", ":1: empty path"},
    };
    for (const Case& c : cases) {
        std::vector<JoinEntry> entries;
        std::string error;
        // Each round overwrites bad.txt, so the last manifest, the one with the empty path, is
        // what the joinpack run after the loop gets.
        WriteText(dir + "/bad.txt", c.manifest);
        EXPECT_FALSE(ReadManifest(dir + "/bad.txt", entries, error)) << c.manifest;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_EQ(RunTool("joinpack", out, dir + "/bad.txt", err), 1);
    EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}
