// `dorva --export-class FILE` run as a script would: the fixture class's
// file and status, and the targets it must refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "../base/tempfolder.h"
#include "../game/model/classfixture.h"

namespace {

// Starts the program as a separate process through the shell and keeps its exit status and error
// output for the checks.
class ClassCommandTest : public TempFolder {
protected:
    // Standard error of the latest Run; each call replaces it.
    std::string err;
    // Runs the built program in the test folder (its data folder there).
    int Run(const std::string& args) {
        const char* bin = getenv("DORVA_BINARY_DIR");
        std::string program = std::string(bin ? bin : ".") + "/dorva";
        // HOME and XDG_DATA_HOME point into the test folder to keep the run away from the real
        // user's data, and input from /dev/null keeps it from waiting at a prompt.
        std::string cmd = "cd '" + dir + "' && HOME='" + dir + "' XDG_DATA_HOME='" + dir + "xdg' '" + program + "' " +
                          args + " 2>'" + dir + "stderr' </dev/null";
        int status = system(cmd.c_str());
        std::vector<unsigned char> e = ReadBytes("stderr");
        err.assign(e.begin(), e.end());
        // -1 stands for a run that did not exit normally, so it cannot be mistaken for status 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Text(const std::string& rel) {
        std::vector<unsigned char> b = ReadBytes(rel);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(ClassCommandTest, WritesTheFileAndRefusesWhatItCannotOrMayNotWrite) {
    classfixture::Write(dir.c_str(), 160);
    // Read before the first run and compared after the last, so the check spans the successful
    // export and the refusals.
    std::vector<unsigned char> journal = ReadBytes("DATA/USERS.DAT");

    EXPECT_EQ(Run("--export-class class.csv"), 0) << err;
    EXPECT_EQ(Text("class.csv"), classfixture::Csv());
    EXPECT_EQ(err, "");

    // The content differs from the export, so an overwrite would show.
    WriteBytes("mine.csv", {'k', 'e', 'e', 'p'});
    EXPECT_NE(Run("--export-class mine.csv"), 0);
    EXPECT_NE(err.find("mine.csv"), std::string::npos) << err;
    EXPECT_EQ(Text("mine.csv"), "keep") << "never overwritten";

    // Here the parent folder is missing, so the file cannot be created.
    EXPECT_NE(Run("--export-class no/such/folder/class.csv"), 0);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    EXPECT_NE(Run("--export-class /proc/version"), 0) << "an existing system file";
    EXPECT_NE(Run("--export-class"), 0) << "no file named";
    EXPECT_NE(err.find("usage"), std::string::npos) << err;

    EXPECT_EQ(ReadBytes("DATA/USERS.DAT"), journal) << "the journal is never changed";
}

}  // namespace
