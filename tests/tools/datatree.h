// Helpers of the data-build tests: where the source and build trees are,
// whole files in and out, every file of a folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace datatree {

namespace fs = std::filesystem;

// The source and build trees: from the test environment when it reaches the
// test, else from this file's place and the working folder (build/tests).
inline fs::path SourceDir() {
    const char* v = getenv("DORVA_SOURCE_DIR");
    return v && *v ? fs::path(v) : fs::path(__FILE__).parent_path().parent_path().parent_path();
}

inline fs::path BinaryDir() {
    const char* v = getenv("DORVA_BINARY_DIR");
    return v && *v ? fs::path(v) : fs::current_path().parent_path();
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// Every file below `root`: path relative to it -> content.
inline std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> out;
    if (!fs::exists(root)) return out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = ReadFile(e.path());
    return out;
}

}  // namespace datatree
