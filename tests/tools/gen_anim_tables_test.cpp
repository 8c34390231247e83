// The step-table generator (tools/gen_anim_tables.py): a table it cannot
// trust stops the build with a message naming the line, and writes nothing.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
    const char* v = getenv("DORVA_SOURCE_DIR");
    return v && *v ? fs::path(v) : fs::path(__FILE__).parent_path().parent_path().parent_path();
}

const char kHeader[] = "character\tdirection\tresolution\tsequence\tstep\tpicture\tdx\tdy\n";

// The three results are kept together because the folder is gone by the time a test looks at them.
struct GenRun {
    int status;
    std::string err;
    bool wrote;
};

GenRun Generate(const std::string& table) {
    // One folder per process, reused by each call; clearing it first keeps an out.cpp of an
    // earlier run from counting as written.
    fs::path dir = fs::temp_directory_path() / ("gen_anim_tables_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    { std::ofstream(dir / "steps.tsv") << table; }
    // Just the error stream is captured, since the tests look for the messages there.
    std::string cmd = "/usr/bin/python3 '" + (SourceDir() / "tools/gen_anim_tables.py").string() + "' '" +
                      (dir / "steps.tsv").string() + "' '" + (dir / "out.cpp").string() + "' 2> '" +
                      (dir / "err.txt").string() + "'";
    int rc = std::system(cmd.c_str());
    // Whether out.cpp exists must be asked here, before the folder is removed below.
    GenRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "", fs::exists(dir / "out.cpp")};
    std::ifstream e(dir / "err.txt");
    std::ostringstream s;
    s << e.rdbuf();
    r.err = s.str();
    fs::remove_all(dir);
    return r;
}

TEST(GenAnimTables, RefusesTablesItCannotTrust) {
    const struct {
        const char* why;
        std::string text;
        const char* says;
    } cases[] = {
        {"no header", "1\t0\t1\tsuccess\t0\t22\t-12\t5\n", ":1:"},
        {"unknown sequence", std::string(kHeader) + "1\t0\t1\tdance\t0\t22\t-12\t5\n", "unknown sequence"},
        {"a step missing", std::string(kHeader) + "1\t0\t1\tsuccess\t0\t22\t-12\t5\n1\t0\t1\tsuccess\t2\t23\t0\t0\n",
         ":3:"},
        {"picture outside the strip", std::string(kHeader) + "1\t0\t1\tsuccess\t0\t28\t0\t0\n", "outside the strip"},
        {"character out of range", std::string(kHeader) + "4\t0\t1\tsuccess\t0\t1\t0\t0\n", "out of range"},
        {"not a number", std::string(kHeader) + "1\t0\t1\tsuccess\t0\tx\t0\t0\n", "not a whole number"},
        {"short row", std::string(kHeader) + "1\t0\t1\tsuccess\t0\t1\n", "columns"},
    };
    for (const auto& c : cases) {
        GenRun r = Generate(c.text);
        // A Python crash exits with 1 too, so the message has to match as well.
        EXPECT_EQ(r.status, 1) << c.why;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.why << ": " << r.err;
        EXPECT_FALSE(r.wrote) << c.why;
    }
}

// A comment line ahead of the header and a negative offset are both accepted, and the steps run 0,
// 1 without a gap.
TEST(GenAnimTables, WritesTheStepsOfAGoodTable) {
    GenRun r = Generate(std::string("# comment\n") + kHeader + "1\t0\t1\tmistake1\t0\t12\t3\t-60\n" +
                     "1\t0\t1\tmistake1\t1\t13\t0\t17\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.wrote);
}

}  // namespace
