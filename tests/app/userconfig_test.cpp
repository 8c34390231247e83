// The user's own config.ini in the data folder is read before the shared one
// in the current folder, key by key.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app.h"
#include "core/display.h"
#include "base/folder.h"

namespace {

class UserConfigTest : public ::testing::Test {
protected:
    std::string oldDir, dir, userDir;
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldDir = buf;
        char tmpl[] = "/tmp/dorva-userconfig-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        userDir = dir + "/user/";
        ASSERT_EQ(mkdir(userDir.c_str(), 0755), 0);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        SetDataFolder("");
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        std::system(("rm -rf '" + dir + "'").c_str());
        SetDisplayMode(1);
    }
    // Writes `text` to `path`, or removes the file when `text` is null.
    static void Put(const std::string& path, const char* text) {
        std::remove(path.c_str());
        if (!text) return;
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr) << path;
        std::fputs(text, f);
        std::fclose(f);
    }
    std::string Setting(const char* key, const char* def) {
        return ReadSetting(key, def);
    }
};

}  // namespace

TEST_F(UserConfigTest, UserValueWinsKeyByKey) {
    const char* shared = "[global]\nRESOLUTION=800x600\nFULLSCREEN=0\n";
    const struct {
        const char* shared;   // null: no file
        const char* user;
        const char* key;
        const char* expected;
    } cases[] = {
        {shared, "[global]\nRESOLUTION=1024x768\n", "RESOLUTION", "1024x768"},
        {shared, "[global]\nRESOLUTION=1024x768\n", "FULLSCREEN", "0"},    // not set by the user
        {shared, "[global]\nFULLSCREEN=1\n", "FULLSCREEN", "1"},
        {shared, "[global]\nRESOLUTION=\n", "RESOLUTION", "800x600"},      // empty is not set
        {shared, "[other]\nRESOLUTION=640x480\n", "RESOLUTION", "800x600"},
        {shared, "not a config file\x01\x02", "RESOLUTION", "800x600"},
        {shared, nullptr, "RESOLUTION", "800x600"},
        {nullptr, "[global]\nAUDIO=0\n", "AUDIO", "0"},
        {nullptr, nullptr, "AUDIO", "default"},
        {shared, "[global]\nAUDIO=0\n", "JOYSTICK", "default"},
    };
    SetDataFolder(userDir.c_str());
    for (const auto& c : cases) {
        Put("config.ini", c.shared);
        Put(userDir + "config.ini", c.user);
        EXPECT_EQ(Setting(c.key, "default"), c.expected)
            << c.key << " shared: " << (c.shared ? c.shared : "none") << " user: " << (c.user ? c.user : "none");
    }
}

TEST_F(UserConfigTest, ResolutionFromTheUsersFile) {
    Put("config.ini", "[global]\nRESOLUTION=800x600\n");
    Put(userDir + "config.ini", "[global]\nRESOLUTION=1024X768\n");
    SetDataFolder(userDir.c_str());
    EXPECT_EQ(SelectResolution(1), 3);
    EXPECT_EQ(screenWidth, 1024);
    // Writing in the current folder, there is no second file to read.
    SetDataFolder("");
    EXPECT_EQ(SelectResolution(1), 2);
    EXPECT_EQ(screenWidth, 800);
}
