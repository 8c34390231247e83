// The project's own string file, compiled from data/text/strings.txt, as the
// table GetText reads: tests see the texts a user really gets.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/config.h"
#include "tools/lib/strcompiler.h"

namespace uitest {

class ProjectStrings {
public:
    ProjectStrings() {
        const char* src = getenv("DORVA_SOURCE_DIR");
        std::ifstream in(std::string(src ? src : ".") + "/data/text/strings.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        EXPECT_TRUE(CompileStrings(text.str(), "strings.txt", table_, error)) << error;
        SetStringTable(table_.data(), table_.size());
    }
    ~ProjectStrings() { SetStringTable(nullptr, 0); }
    ProjectStrings(const ProjectStrings&) = delete;
    ProjectStrings& operator=(const ProjectStrings&) = delete;

private:
    std::vector<unsigned char> table_;
};

}  // namespace uitest
