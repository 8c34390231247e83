// Finding the installed data from where the program file lies.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/installation.h"
#include "tempfolder.h"

namespace {

class InstallationTest : public TempFolder {
protected:
    void MakeFile(const std::string& rel) { WriteBytes(rel, {'x'}); }
    void MakeFolders(const std::string& rel) {
        std::string path;
        size_t start = 0;
        while (start < rel.size()) {
            size_t slash = rel.find('/', start);
            if (slash == std::string::npos) slash = rel.size();
            path = rel.substr(0, slash);
            mkdir(Path(path).c_str(), 0755);
            start = slash + 1;
        }
    }
};

}  // namespace

TEST_F(InstallationTest, DataFolderBesideTheProgramsFolder) {
    // An installation under dir: bin/dorva and share/dorva/ with the archive;
    // a second program folder holds a program without installed data.
    MakeFolders("usr/bin");
    MakeFolders("usr/share/dorva");
    MakeFolders("opt/bin");
    MakeFolders("half/bin");
    MakeFolders("half/share/dorva");
    MakeFile("usr/bin/dorva");
    MakeFile("usr/share/dorva/resource.bin");
    MakeFile("half/share/dorva/wave.bin");   // data without the archive
    ASSERT_EQ(symlink(Path("usr/bin").c_str(), Path("linked").c_str()), 0);

    char* realDir = realpath(dir.c_str(), nullptr);
    ASSERT_NE(realDir, nullptr);
    std::string installed = std::string(realDir) + "/usr/share/dorva/";
    free(realDir);

    const struct {
        std::string exe;
        std::string folder;
    } cases[] = {
        {Path("usr/bin/dorva"), installed},
        {Path("linked/dorva"), installed},       // a linked program folder
        {Path("opt/bin/dorva"), ""},            // no share/dorva beside it
        {Path("half/bin/dorva"), ""},           // no archive in it
        {"usr/bin/dorva", ""},                  // not an absolute path
        {"dorva", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InstalledDataFolder(c.exe), c.folder) << c.exe;
}

TEST_F(InstallationTest, TheRunningProgramAndItsFolder) {
    std::string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe[0], '/');
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "test_base");
    EXPECT_EQ(access(exe.c_str(), X_OK), 0);

    // A test program is not installed: the current folder stays as it was.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    char before[4096], after[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    EXPECT_FALSE(EnterInstalledData());
    EXPECT_FALSE(RunsInstalled());
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}
