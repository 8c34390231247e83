// Every text the code asks for by fixed numbers, or names as a text id, is in
// the string file: a missing one shows as an empty caption, with no message
// anywhere.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
    const char* v = getenv("DORVA_SOURCE_DIR");
    return v && *v ? fs::path(v) : fs::path(__FILE__).parent_path().parent_path().parent_path();
}

using Key = std::pair<int, int>;

std::set<Key> TextsInStringFile() {
    std::set<Key> keys;
    std::ifstream in(SourceDir() / "data/text/strings.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        int group = 0, number = 0;
        if (sscanf(line.c_str(), "%d\t%d", &group, &number) == 2) keys.insert({group, number});
    }
    return keys;
}

// Code folders only: not the build trees, the tests, the data or the tools.
bool IsCodeFolder(const fs::path& p) {
    const std::string name = p.filename().string();
    return !(name.rfind("build", 0) == 0 || name[0] == '.' || name == "tests" || name == "data" || name == "tools" ||
             name == "fuzz" || name == "bench");
}

TEST(StringsUsedTest, EveryTextTheCodeNamesIsInTheStringFile) {
    const std::set<Key> have = TextsInStringFile();
    ASSERT_GT(have.size(), 100u) << "the string file was not read";
    const std::regex call(R"((?:GetText\(|TTextId\s+\w+\s*\{)\s*(\d+)\s*,\s*(\d+)\s*[)}])");
    int calls = 0;
    for (const fs::directory_entry& top : fs::directory_iterator(SourceDir())) {
        if (!top.is_directory() || !IsCodeFolder(top.path())) continue;
        for (const fs::directory_entry& f : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = f.path().extension().string();
            if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(f.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string code = text.str();
            for (std::sregex_iterator m(code.begin(), code.end(), call), end; m != end; ++m) {
                ++calls;
                Key key{std::stoi((*m)[1]), std::stoi((*m)[2])};
                EXPECT_TRUE(have.count(key)) << "text (" << key.first << ", " << key.second << ") of "
                                             << fs::relative(f.path(), SourceDir()).string() << " is missing";
            }
        }
    }
    EXPECT_GT(calls, 100) << "the code was not read";
}

}  // namespace
