// A fresh folder per test, removed with everything in it afterwards.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Base for fixtures that need files. A derived SetUp has to call this one before it uses Path or
// WriteBytes.
class TempFolder : public ::testing::Test {
protected:
    std::string dir;   // ends in '/'

    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        char tmpl[] = "/tmp/dorva-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }

    std::string Path(const std::string& rel) const { return dir + rel; }

    // A file that cannot be opened gives an empty vector, just like an empty file.
    std::vector<unsigned char> ReadBytes(const std::string& rel) const {
        std::vector<unsigned char> v;
        FILE* f = fopen(Path(rel).c_str(), "rb");
        if (!f) return v;
        int c;
        while ((c = fgetc(f)) != EOF) v.push_back(static_cast<unsigned char>(c));
        fclose(f);
        return v;
    }

    // Replaces existing content. Parent folders must already exist, or the open fails and the test
    // with it.
    void WriteBytes(const std::string& rel, const std::vector<unsigned char>& v) const {
        FILE* f = fopen(Path(rel).c_str(), "wb");
        ASSERT_NE(f, nullptr) << rel;
        if (!v.empty()) fwrite(v.data(), 1, v.size(), f);
        fclose(f);
    }
};
