// The sound build (tools/build_sounds.py) on small clip tables: clips come
// out of wave.bin, through the program's own archive reader and SDL's WAV
// loader, with the pauses their joins ask for, without their context words
// and with the pronunciations of the words table; bad tables stop the build
// with the place of the fault.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "platform/joinfile.h"

namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
    const char* v = getenv("DORVA_SOURCE_DIR");
    return v && *v ? fs::path(v) : fs::path(__FILE__).parent_path().parent_path().parent_path();
}

fs::path BinaryDir() {
    const char* v = getenv("DORVA_BINARY_DIR");
    return v && *v ? fs::path(v) : fs::current_path().parent_path();
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// A clip as the game loads it: mono 16-bit samples.
struct Clip {
    int rate = 0;
    std::vector<int16_t> samples;
    bool operator==(const Clip& o) const { return rate == o.rate && samples == o.samples; }
    bool operator!=(const Clip& o) const { return !(*this == o); }
};

void PrintTo(const Clip& c, std::ostream* os) { *os << c.samples.size() << " samples at " << c.rate << " Hz"; }

// Below -40 dBFS a sample counts as silence.
constexpr int kQuiet = 328;

double Ms(const Clip& c, size_t n) { return c.rate ? 1000.0 * static_cast<double>(n) / c.rate : 0; }

// Silence before the first and after the last sound, and the sound between.
struct Span {
    double lead, sound, tail;
};

Span Measure(const Clip& c) {
    size_t first = 0, end = c.samples.size();
    while (first < end && std::abs(c.samples[first]) <= kQuiet) ++first;
    while (end > first && std::abs(c.samples[end - 1]) <= kQuiet) --end;
    return {Ms(c, first), Ms(c, end - first), Ms(c, c.samples.size() - end)};
}

class SoundBuild : public ::testing::Test {
protected:
    fs::path root, src, out;

    void SetUp() override {
        char tmpl[] = "/tmp/dorva-sound-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        src = root / "src";
        out = root / "out";
        // the game's own voices
        WriteFile(src / "sound/voices.tsv", ReadFile(SourceDir() / "data/sound/voices.tsv"));
        WriteFile(src / "sound/music/Music.lst", "");
    }

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Clips(const std::string& rows) {
        WriteFile(src / "sound/clips.tsv", "group\tclip\ttext\tvoice\tstarts\tends\n" + rows);
    }

    // Runs the build; returns its exit status, its messages in `log`.
    int Run(std::string* log = nullptr) {
        fs::path script = SourceDir() / "tools/build_sounds.py";
        fs::path logFile = root / "log.txt";
        std::string cmd = "/usr/bin/python3 '" + script.string() + "' --jobs 1 --src '" + src.string() +
                          "' --out '" + out.string() + "' --cache '" + (root / "cache").string() +
                          "' --tools '" + (BinaryDir() / "tools").string() + "' >'" + logFile.string() +
                          "' 2>&1";
        int rc = system(cmd.c_str());
        if (log) *log = ReadFile(logFile);
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    Clip Load(uint16_t group, int32_t k) {
        Clip c;
        TJoinFile archive((out / "wave.bin").c_str());
        if (archive.ReadDirectory() == 0) return c;
        TJoinElement* e = archive.LoadEntry(group, k);
        if (!e) return c;
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 bytes = 0;
        SDL_RWops* rw = SDL_RWFromConstMem(e->data, static_cast<int>(e->dataSize));
        if (rw && SDL_LoadWAV_RW(rw, 1, &spec, &buf, &bytes) && spec.format == AUDIO_S16LSB && spec.channels == 1) {
            c.rate = spec.freq;
            c.samples.resize(bytes / 2);
            memcpy(c.samples.data(), buf, bytes & ~1u);
        }
        if (buf) SDL_FreeWAV(buf);
        archive.ReleaseEntry(e);
        return c;
    }
};

TEST_F(SoundBuild, EveryJoinGetsThePauseOfItsKind) {
    struct Case {
        const char* row;
        double leadMin, leadMax, tailMin, tailMax;   // ms of silence
    } cases[] = {
        // a sentence after another one: the sentence pause comes first; the
        // chain may end with it, so nothing after
        {"Where do you land?\tmain\tsentence\tsentence", 400, 470, 0, 40},
        // a clause ends: its pause follows
        {"Make one jump,\tmain\t-\tclause", 0, 25, 180, 260},
        // a clause after a number: its pause comes first
        {"remainder [two]\tmain\tclause\t-", 180, 240, 0, 40},
        // inside a phrase: next to nothing either side
        {"[five] plus [three]\tmain\t-\t-", 0, 25, 0, 40},
        {"[five] plus [three]\tthird\t-\t-", 0, 25, 0, 40},
    };
    std::string rows;
    int k = 0;
    for (const Case& c : cases) rows += "1\t" + std::to_string(k++) + "\t" + c.row + "\n";
    Clips(rows);
    std::string log;
    ASSERT_EQ(Run(&log), 0) << log;
    k = 0;
    for (const Case& c : cases) {
        Span s = Measure(Load(1, k++));
        EXPECT_GT(s.sound, 150) << c.row;
        EXPECT_GE(s.lead, c.leadMin) << c.row;
        EXPECT_LE(s.lead, c.leadMax) << c.row;
        EXPECT_GE(s.tail, c.tailMin) << c.row;
        EXPECT_LE(s.tail, c.tailMax) << c.row;
    }
}

TEST_F(SoundBuild, ContextWordsAreSaidButCutAway) {
    Clips("2\t0\t[five] plus [three]\tmain\t-\t-\n"
          "2\t1\tplus\tmain\t-\t-\n"
          "2\t2\tfive plus three\tmain\t-\t-\n"
          "2\t3\tStart at [seventeen]\tmain\t-\t-\n"
          "2\t4\tStart at seventeen\tmain\t-\t-\n");
    std::string log;
    ASSERT_EQ(Run(&log), 0) << log;
    double cut = Measure(Load(2, 0)).sound, alone = Measure(Load(2, 1)).sound;
    double whole = Measure(Load(2, 2)).sound;
    // "plus" without "five" and "three"; a little quicker than said on its own,
    // where it is the end of the phrase
    EXPECT_LT(cut, 0.45 * whole);
    EXPECT_GT(cut, 0.5 * alone);
    EXPECT_LT(cut, 1.1 * alone);
    // a context after the clip only: "Start at" without "seventeen"
    EXPECT_LT(Measure(Load(2, 3)).sound, 0.6 * Measure(Load(2, 4)).sound);
}

TEST_F(SoundBuild, NumbersAreSaidInWordsWithThePhonemesOfTheWordsTable) {
    // A made-up word given the phonemes of "thirteen" stressed on its end:
    // the number clips say exactly that wherever their words hold the teen.
    WriteFile(src / "sound/words.tsv", "# phonemes\nword\tphonemes\nthirteen\tT3:t'i:n\nzorp\tT3:t'i:n\n");
    Clips("4\t0..13\t{n} [jumps]\tmain\t-\t-\n"
          "5\t0\tzorp [jumps]\tmain\t-\t-\n"
          "5\t1\tone hundred-and-zorp [jumps]\tmain\t-\t-\n"
          "5\t2\tthirteen [jumps]\tthird\t-\t-\n"
          "5\t3\tzorp [jumps]\tthird\t-\t-\n"
          "6\t0..113\t{n} [jumps]\tmain\t-\t-\n");
    std::string log;
    ASSERT_EQ(Run(&log), 0) << log;
    EXPECT_FALSE(Load(5, 0).samples.empty());
    EXPECT_EQ(Load(4, 13), Load(5, 0));
    EXPECT_EQ(Load(6, 113), Load(5, 1));
    EXPECT_EQ(Load(5, 2), Load(5, 3));
    EXPECT_NE(Load(4, 12), Load(4, 13));
}

TEST_F(SoundBuild, BadTablesStopTheBuildWithTheirPlace) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"clips.tsv", "group\tclip\ttext\tvoice\tstarts\tends\n1\t0\tplus\tmain\t-\tmaybe\n",
         "clips.tsv:2: starts and ends must be one of -, clause, sentence"},
        {"clips.tsv", "group\tclip\ttext\tvoice\tstarts\tends\n1\t0\tfive [plus] three\tmain\t-\t-\n",
         "clips.tsv:2: a clip text is words with at most one [context]"},
        {"clips.tsv", "group\tclip\ttext\tvoice\tstarts\tends\n1\t0\t[five]\tmain\t-\t-\n",
         "clips.tsv:2: a clip text is words with at most one [context]"},
        {"clips.tsv", "group\tclip\ttext\tvoice\tstarts\tends\n1\t0..1000\t{n}\tmain\t-\t-\n",
         "clips.tsv:2: numbers are spoken up to 999"},
        {"words.tsv", "word\tphonemes\ntwo words\tt'u:\n", "words.tsv:2: a word of letters and its phonemes"},
        {"words.tsv", "word\tphonemes\ntwo\tt'u:]] [[x\n", "words.tsv:2: a word of letters and its phonemes"},
    };
    for (const Case& c : cases) {
        Clips("1\t0\tplus\tmain\t-\t-\n");
        fs::remove(src / "sound/words.tsv");
        WriteFile(src / "sound" / c.file, c.text);
        std::string log;
        EXPECT_EQ(Run(&log), 1) << c.file << ": " << c.text;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.file << ": " << c.text << "\n" << log;
        EXPECT_EQ(log.find("Traceback"), std::string::npos) << log;
    }
}

}  // namespace
