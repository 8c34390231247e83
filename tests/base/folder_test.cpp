/*
 * Checks the folder helpers and ReadWholeFile against a real folder. The fixture makes a folder
 * and enters it, because several of the functions work on the current folder or on relative paths.
 * Afterwards it returns to the old folder and deletes the new one, so tests do not see each
 * other's files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/folder.h"

namespace {

// Runs the test body inside a fresh folder and goes back afterwards.
class FolderTest : public testing::Test {
protected:
    std::string dir, home;
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        home = buf;
        dir = testing::TempDir() + "dorva_folder_" + std::to_string(getpid());
        mkdir(dir.c_str(), 0755);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // Leave the folder before deleting it, so the process is not left in a folder that no
        // longer exists.
        ASSERT_EQ(chdir(home.c_str()), 0);
        // Gives back write permission in case a test stopped while the folder was read-only;
        // otherwise rm could not empty it.
        chmod(dir.c_str(), 0755);
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
};

// A missing path gives false, and a link to a folder counts as a folder because stat follows
// links.
bool IsFolder(const char* p) {
    struct stat st;
    return stat(p, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST_F(FolderTest, CurrentFolderEndsInASlash) {
    std::string cur = CurrentFolder();
    ASSERT_FALSE(cur.empty());
    EXPECT_EQ(cur.back(), '/');
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    EXPECT_EQ(cur, std::string(buf) + "/");
}

TEST_F(FolderTest, ReadOnlyTestLeavesNothingBehind) {
    EXPECT_FALSE(IsFolderReadOnly());
    EXPECT_NE(access("testwrit.tmp", F_OK), 0);
    if (geteuid() != 0) {   // root may write anywhere
        chmod(dir.c_str(), 0555);
        EXPECT_TRUE(IsFolderReadOnly());
        chmod(dir.c_str(), 0755);
    }
}

TEST_F(FolderTest, EnsureFolderCreatesOneLevel) {
    EnsureFolder("DATA");
    EXPECT_TRUE(IsFolder("DATA"));
    EnsureFolder("DATA/");   // exists: nothing
    EXPECT_TRUE(IsFolder("DATA"));
    // The parent "a" does not exist and is not created on the way.
    EnsureFolder("a/b");     // two levels: fails quietly
    EXPECT_FALSE(IsFolder("a/b"));
    FILE* f = fopen("file", "w");
    fclose(f);
    EnsureFolder("file");    // a file of that name stays a file
    EXPECT_FALSE(IsFolder("file"));
    EnsureFolder(nullptr);
    EnsureFolder("");
}

TEST_F(FolderTest, ReadWholeFileGivesExactBytes) {
    FILE* f = fopen("bytes", "wb");
    // The zero in the middle shows why callers need the size: strlen would stop after one byte.
    fwrite("a\0b\r\n", 1, 5, f);
    fclose(f);
    // A stale value, so the checks prove that the function sets the size itself.
    size_t size = 99;
    unsigned char* b = ReadWholeFile("bytes", &size);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 5u);
    // Compares six bytes for a file of five; the sixth is the literal's own closing zero.
    EXPECT_EQ(memcmp(b, "a\0b\r\n", 6), 0);   // plus the closing zero
    delete[] b;
    f = fopen("empty", "wb");
    fclose(f);
    b = ReadWholeFile("empty", &size);
    // An empty file still gives a buffer that must be freed; null is kept for failure.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 0u);
    delete[] b;
    EXPECT_EQ(ReadWholeFile("missing", &size), nullptr);
    EXPECT_EQ(size, 0u);
    mkdir("sub", 0755);
    // On Linux fopen can open a folder for reading, so a successful open is not enough to accept
    // it.
    EXPECT_EQ(ReadWholeFile("sub"), nullptr);
    EXPECT_EQ(ReadWholeFile(nullptr), nullptr);
}

TEST(SystemFonts, FolderIsEmptyOrEndsInASlash) {
    std::string f = SystemFontsFolder();
    // The result depends on the machine, so an empty one is accepted.
    if (!f.empty()) {
        EXPECT_EQ(f.back(), '/');
        EXPECT_TRUE(IsFolder(f.c_str()));
    }
}
