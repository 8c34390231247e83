/*
 * Runs the mkfont program through the shell and judges it by its exit status and by the font file
 * it leaves. The good runs are read back as bytes and loaded with LoadBitmapFont, so the tool's
 * output and the program's loader are tested against each other. The fixture gives each process
 * its own output path and removes that file before and after a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/font.h"

namespace {

const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The tool of the same build tree: BUILD/tools/mkfont beside BUILD/tests.
std::string Tool() {
    if (const char* dir = getenv("DORVA_BINARY_DIR")) return std::string(dir) + "/tools/mkfont";
    char self[4096];
    // readlink adds no terminating zero, so the string is built from the returned length. For
    // BUILD/tests/x the result is BUILD/tests/../tools/mkfont.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, size_t(n)) : std::string("./test_tools");
    return path.substr(0, path.rfind('/')) + "/../tools/mkfont";
}

// Returns the raw wait status, so callers may just compare it with 0. The arguments reach the
// shell unquoted and split at spaces.
int RunMkfont(const std::string& args) { return std::system((Tool() + " " + args + " 2>/dev/null").c_str()); }

// A file that cannot be opened gives an empty vector, which the failure test relies on.
std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

class MkfontTest : public ::testing::Test {
protected:
    void SetUp() override {
        out_ = testing::TempDir() + "mkfont_test_" + std::to_string(getpid()) + ".fnt";
        std::remove(out_.c_str());
    }
    void TearDown() override { std::remove(out_.c_str()); }
    std::string out_;
};

TEST_F(MkfontTest, MakesALoadableProportionalFont) {
    ASSERT_EQ(RunMkfont(std::string(kFace) + " 12 " + out_), 0);
    const std::vector<unsigned char> bytes = ReadAll(out_);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes[6], 1) << "proportional";
    EXPECT_EQ(bytes[7], 32) << "first character";
    // The count is stored low byte first: 255 - 32 + 1 = 224.
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 224) << "32..255";
    TFont* f = LoadBitmapFont(bytes.data(), bytes.size());
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsTrueType());
    EXPECT_GE(f->LineSkip(), 12);
    EXPECT_GT(f->Ascent(), f->LineSkip() / 2);
    EXPECT_LT(f->Ascent(), f->LineSkip());
    EXPECT_GT(f->TextWidth("WWW"), f->TextWidth("iii"));
    EXPECT_GT(f->TextWidth(" "), 0) << "a blank advances";
    // Three single bytes, 224, 233 and 252, all within 32..255.
    EXPECT_GT(f->TextWidth("\xE0\xE9\xFC"), 0);
    EXPECT_EQ(f->TextWidth("\x01\x1F"), 0) << "below the range";
    CloseFont(f);
}

TEST_F(MkfontTest, ARangeGivesJustThoseGlyphs) {
    ASSERT_EQ(RunMkfont(std::string(kFace) + " 10 " + out_ + " 48 57"), 0);
    const std::vector<unsigned char> bytes = ReadAll(out_);
    TFont* f = LoadBitmapFont(bytes.data(), bytes.size());
    ASSERT_NE(f, nullptr);
    EXPECT_GT(f->TextWidth("0123456789"), 0);
    // Codes 48 to 57 are the digits; the letters have no glyph here and add no width.
    EXPECT_EQ(f->TextWidth("0123456789"), f->TextWidth("0123456789abc"));
    CloseFont(f);
}

// Among the cases are a size of 0, a range that runs backwards, a last character above 255 and a
// first character without a last.
TEST_F(MkfontTest, BadArgumentsFailWithoutOutput) {
    const std::string face = kFace;
    const std::string cases[] = {
        "",
        face + " 12",
        face + " twelve " + out_,
        face + " 0 " + out_,
        face + " 12 " + out_ + " 60 50",
        face + " 12 " + out_ + " 32 256",
        face + " 12 " + out_ + " 32",
        "/nonexistent.ttf 12 " + out_,
        face + " 12 /nonexistent/dir/out.fnt",
    };
    for (const std::string& args : cases) {
        EXPECT_NE(RunMkfont(args), 0) << args;
        EXPECT_TRUE(ReadAll(out_).empty()) << args;
    }
}

}  // namespace
