// The language in use: the choice from the desktop's locale variables, the
// teacher's choice in config.ini, and English filling in for a language's
// missing files and texts.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/folder.h"
#include "platform/config.h"
#include "platform/language.h"

namespace {

// Checks which language is picked and where its texts come from. The first test feeds
// LanguageFromEnvironment made-up variables through a callback, so the process environment plays
// no part there. The others work in a new temporary folder that is also the working directory:
// they write small string files built by StringFile, switch with UseLanguage and read back with
// GetText. The loaded language outlives a single call, so the fixture releases it after each test.
// The enum's numbers are the language indexes these functions take and return.
enum { En = 0, It = 1, De = 2, Fr = 3, Es = 4 };

TEST(LanguageChoice, FromTheDesktopsVariables) {
    struct Case {
        std::map<std::string, std::string> env;
        int expected;
        const char* what;
    } cases[] = {
        {{}, En, "nothing set"},
        {{{"LANG", "it_IT.UTF-8"}}, It, "LANG alone"},
        {{{"LANG", "de_AT.UTF-8"}}, De, "another country of the language"},
        {{{"LANG", "fr_CA@euro"}}, Fr, "modifier"},
        {{{"LANG", "ES"}}, Es, "code alone, any case"},
        {{{"LANG", "pt_BR.UTF-8"}}, En, "a language we do not have"},
        {{{"LANG", "C"}}, En, "the C locale"},
        {{{"LANG", "it_IT.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, Fr, "LC_MESSAGES before LANG"},
        {{{"LANG", "it_IT.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "es_ES"}}, Es, "LC_ALL before both"},
        {{{"LANG", "it_IT.UTF-8"}, {"LC_ALL", ""}}, It, "an empty variable counts as unset"},
        {{{"LC_ALL", "pt_PT"}, {"LANG", "it_IT"}}, En, "the first set variable decides"},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "es_ES"}}, De, "LANGUAGE first"},
        {{{"LANGUAGE", "pt_BR:fr:it"}, {"LANG", "es_ES"}}, Fr, "first of LANGUAGE's list we have"},
        {{{"LANGUAGE", "pt:nl"}, {"LANG", "es_ES"}}, Es, "nothing of LANGUAGE: the locale"},
        {{{"LANGUAGE", ":"}, {"LANG", "de_DE"}}, De, "empty list entries"},
        {{{"LANG", "italian"}}, En, "a word, not a code"},
    };
    for (const Case& c : cases) {
        // An unset variable gives nullptr and an empty one gives "", so the LC_ALL case really
        // tests the empty value. The pointer leads into the case's own map, which outlives the
        // call.
        auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LanguageFromEnvironment(lookup), c.expected) << c.what;
    }
}

// Bytes of a string file holding `texts` (key = group * 65536 + number).
std::string StringFile(const std::map<uint32_t, std::string>& texts) {
    // Appends the low byte first, whatever the machine's byte order: 0x10002 becomes 02 00 01 00.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string head, body;
    u32(head, static_cast<uint32_t>(texts.size()));
    // Texts start after the 4-byte count and 8 bytes per entry (key, offset), so with two texts
    // the first one is at byte 20.
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(texts.size());
    for (const auto& [key, text] : texts) {
        u32(head, key);
        // Offsets count from the start of the file and are taken before the text is appended. For
        // "Yes" and "No" they are 20 and 24, as the ending zero byte counts too.
        u32(head, offset + static_cast<uint32_t>(body.size()));
        body += text;
        body += '\0';
    }
    return head + body;
}

class LanguageFiles : public ::testing::Test {
protected:
    std::string dir, oldCwd;

    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/dorva-lang-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        // From here relative names such as config.ini and dorva.str mean files in the temporary
        // folder.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        SetDataFolder("");
    }
    void TearDown() override {
        ReleaseLanguage();
        // The old working directory must be back before the folder is removed, or the next test's
        // getcwd would fail.
        EXPECT_EQ(chdir(oldCwd.c_str()), 0);
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        std::string path = dir + rel;
        // Makes the parent folders from the outside in: for lang/it/dorva.str first lang, then
        // lang/it. Starting at dir.size() skips the slashes of the temporary folder itself.
        for (size_t i = dir.size(); i < path.size(); ++i)
            if (path[i] == '/') EnsureFolder(path.substr(0, i).c_str());
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before the code under test opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& rel) {
        std::ifstream f(dir + rel, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(LanguageFiles, MissingTextsComeFromEnglish) {
    // The upper 16 bits of a key are the group and the lower 16 the number: 0x30005 is read back
    // as GetText(3, 5).
    Write("dorva.str", StringFile({{0x10001, "Yes"}, {0x10002, "No"}, {0x30005, "LASTUSER.TXT"}}));
    Write("lang/it/dorva.str", StringFile({{0x10001, "S\xec"}, {0x10003, "solo italiano"}}));
    ASSERT_TRUE(UseLanguage(It));
    EXPECT_EQ(CurrentLanguage(), It);
    EXPECT_STREQ(GetText(1, 1), "S\xec");
    EXPECT_STREQ(GetText(1, 2), "No") << "missing in Italian";
    EXPECT_STREQ(GetText(3, 5), "LASTUSER.TXT") << "file names stay English";
    EXPECT_STREQ(GetText(1, 3), "solo italiano");
    EXPECT_STREQ(GetText(1, 9), "") << "missing in both";
    // Back to English: nothing of Italian is left.
    const char* before = GetText(1, 1);
    ASSERT_TRUE(UseLanguage(En));
    EXPECT_STREQ(GetText(1, 1), "Yes");
    EXPECT_STREQ(GetText(1, 3), "");
    EXPECT_STREQ(before, "S\xec") << "a text handed out earlier stays readable";
}

TEST_F(LanguageFiles, AMissingLanguageIsEnglishWithOneMessage) {
    Write("dorva.str", StringFile({{0x10001, "Yes"}}));
    Write("ESERCIZI.TXT", "x\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(UseLanguage(De));
    // One file exists only in the main folder and the other nowhere; both come back as the plain
    // name.
    EXPECT_EQ(LanguageFile(De, "ESERCIZI.TXT"), "ESERCIZI.TXT");
    EXPECT_EQ(LanguageFile(De, "wave.bin"), "wave.bin");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(GetText(1, 1), "Yes");
    EXPECT_NE(said.find("lang/de/dorva.str"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // Without even the English file nothing changes and the caller is told.
    ASSERT_EQ(unlink((dir + "dorva.str").c_str()), 0);
    EXPECT_FALSE(UseLanguage(En, "other.str"));
    EXPECT_STREQ(GetText(1, 1), "Yes");
}

TEST_F(LanguageFiles, AForeignStringFileReadsAsMissingTexts) {
    Write("dorva.str", StringFile({{0x10001, "Yes"}, {0x10002, "No"}}));
    // Read as a count, the first four bytes give 0x7FFFFFFF entries, far more than the file has
    // room for.
    Write("lang/fr/dorva.str", "\xff\xff\xff\x7f garbage");
    ASSERT_TRUE(UseLanguage(Fr));
    EXPECT_STREQ(GetText(1, 2), "No");
}

TEST_F(LanguageFiles, TheTeachersChoiceIsKeptInTheConfiguration) {
    setenv("LANGUAGE", "es", 1);
    // The LANGUAGE line under [other] is a decoy: reading it would give French, and saving must
    // leave it as it is.
    Write("config.ini", "; machine settings\n[global]\nRESOLUTION=800x600\n\n[other]\nLANGUAGE=fr\n");
    EXPECT_EQ(ProgramLanguage(), Es) << "not chosen yet: the desktop's";
    ASSERT_TRUE(SaveProgramLanguage(De));
    EXPECT_EQ(ProgramLanguage(), De);
    // A new key goes after the last entry of its section, before the blank line; the second save
    // below replaces that line instead of adding another.
    EXPECT_EQ(Read("config.ini"),
              "; machine settings\n[global]\nRESOLUTION=800x600\nLANGUAGE=de\n\n[other]\nLANGUAGE=fr\n");
    ASSERT_TRUE(SaveProgramLanguage(It));
    EXPECT_EQ(Read("config.ini"),
              "; machine settings\n[global]\nRESOLUTION=800x600\nLANGUAGE=it\n\n[other]\nLANGUAGE=fr\n");
    // An unknown code is no choice.
    Write("config.ini", "[GLOBAL]\nlanguage=xx\n");
    EXPECT_EQ(ProgramLanguage(), Es);
    unsetenv("LANGUAGE");
    // No file yet: made with the section.
    ASSERT_EQ(unlink((dir + "config.ini").c_str()), 0);
    ASSERT_TRUE(WriteConfigValue("config.ini", "global", "LANGUAGE", "fr"));
    EXPECT_EQ(Read("config.ini"), "[global]\nLANGUAGE=fr\n");
}

}  // namespace
