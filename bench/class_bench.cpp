// The class overview's figures and its spreadsheet from a journal of a
// million entries (200 pupils, 40 weeks), beside a plain sequential read of
// the same file. Each timed benchmark also reports its time as a multiple
// of the plain read (x_plain_read).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "game/model/classexport.h"
#include "game/model/classfigures.h"

namespace {

constexpr int kPupils = 200;
constexpr int kWeeks = 40;
constexpr long kEntries = 1000000;

// Low byte first, whatever the machine's own order: 300 is stored as 2C 01 00 00. The unsigned
// cast makes the shifts of a negative value shift in zeros.
void Put(std::vector<unsigned char>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}

// Appends a 12-byte header (id, kind, size) and then the payload; with size 0 the data may be
// null.
void Entry(std::vector<unsigned char>& b, int32_t id, int32_t kind, const void* data, int32_t size) {
    Put(b, id);
    Put(b, kind);
    Put(b, size);
    const unsigned char* p = static_cast<const unsigned char*>(data);
    b.insert(b.end(), p, p + size);
}

// Every pupil plays one game a week of 125 entries: the start, then
// exercises of all five operations, one in four first answered wrongly.
struct ClassJournal {
    std::string dir;
    std::string journal;

    ClassJournal() {
        char tmpl[] = "/tmp/dorva-classbench-XXXXXX";
        dir = std::string(mkdtemp(tmpl)) + "/";
        {
            // The inner block ends the store's life before the journal is written directly to its
            // path below.
            TDataFile store(dir.c_str(), 160);
            for (int p = 0; p < kPupils; ++p) store.AddUser(("Pupil " + std::to_string(p)).c_str(), nullptr);
            store.Save();
        }
        std::vector<unsigned char> b = {'D', 'A', 'T', 0x1A};
        // Entries average about 23 bytes with their headers, so a million fit without the vector
        // growing.
        b.reserve(32 * 1024 * 1024);
        // 1000000 / (200 * 40) = 125 entries per game.
        const long perGame = kEntries / (kPupils * kWeeks);
        long n = 0;
        for (int w = 0; w < kWeeks; ++w) {
            for (int p = 0; p < kPupils; ++p) {
                int32_t id = p + 1;
                // Weeks start on day 1, 8, 15 or 22 and the pupil adds 0 to 4, so days stay within
                // 1 to 26 and exist in every month. Week 5, pupil 3 gives 11/02; the last week
                // falls in month 10.
                int day = 1 + (w * 7 + p % 5) % 28, month = 1 + (w * 7 / 28) % 12;
                char date[11], time[9] = "10:00:00";
                snprintf(date, sizeof date, "%02d/%02d/2026", day, month);
                // The sizes 11 and 9 count the terminating zero.
                Entry(b, id, LogKindDate, date, 11);
                Entry(b, id, LogKindTime, time, 9);
                int32_t level = 3;
                Entry(b, id, LogKindLevel, &level, 4);
                // Date, time and level have used three entries, leaving 122.
                long left = perGame - 3;
                for (int k = 0; left > 0; ++k) {
                    // Zero-filled, because all 20 bytes go into the journal, not just the text.
                    char line[20] = {};
                    // a runs from 10 to 39 and c from 2 to 8, so c is safe as a divisor and the
                    // longest line fits.
                    int a = 10 + k % 30, c = 2 + k % 7;
                    int32_t result;
                    switch (k % 5) {
                    case 0: snprintf(line, sizeof line, "%d + %d = %d", a, c, a + c); result = a + c; break;
                    case 1: snprintf(line, sizeof line, "%d - %d = %d", a, c, a - c); result = a - c; break;
                    case 2: snprintf(line, sizeof line, "%d x %d = %d", c, 5, c * 5); result = c * 5; break;
                    // Built backwards from the quotient, so this division is exact; the default
                    // case drops a remainder, as in 14 : 6 = 2 for k = 4.
                    case 3: snprintf(line, sizeof line, "%d : %d = %d", c * 4, c, 4); result = 4; break;
                    default: snprintf(line, sizeof line, "%d : %d = %d", a, c, a / c); result = a / c; break;
                    }
                    Entry(b, id, LogKindExercise, line, 20);
                    --left;
                    // Two tries need four entries, so near the end of a game the wrong one is left
                    // out. Adding p shifts which exercises go wrong from pupil to pupil.
                    bool wrongFirst = (k + p) % 4 == 0 && left >= 4;
                    // Try 0 is the wrong answer (result + 1) and try 1 the right one; without a
                    // wrong try the loop starts at 1. Each try takes an answer and its time, so it
                    // needs two free entries.
                    for (int t = wrongFirst ? 0 : 1; t < 2 && left >= 2; ++t) {
                        int32_t answer = t == 0 ? result + 1 : result;
                        char taken[10] = {};
                        snprintf(taken, sizeof taken, "0:0:%d", 3 + (k + t) % 20);
                        Entry(b, id, LogKindAnswer, &answer, 4);
                        Entry(b, id, LogKindAnswerTime, taken, 10);
                        left -= 2;
                    }
                    // A single entry cannot hold an answer pair. For pupil 0, 32 exercises use 112
                    // of the 122 entries, the next two use 5 and 3, another exercise takes one,
                    // and this fills the last.
                    if (left == 1) {   // fill the game's count exactly
                        Entry(b, id, LogKindGameLeft, nullptr, 0);
                        left = 0;
                    }
                }
                n += perGame;
            }
        }
        journal = dir + "DATA/USERS.DAT";
        FILE* f = fopen(journal.c_str(), "wb");
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
    ~ClassJournal() {
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "cannot remove %s\n", dir.c_str());
    }
};

// Built at the first call and shared by the benchmarks, so the journal is generated once; the
// folder is removed when the program exits.
ClassJournal& Fixture() {
    static ClassJournal journal;
    return journal;
}

// The result is a sum that also takes in a byte of each block, so the reading has a visible use;
// it is not the file's length. A file that cannot be opened gives 0.
size_t PlainRead(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return 0;
    // Static, so that repeated reads do not pay for allocating the 256 KiB again.
    static std::vector<unsigned char> buf(1 << 18);
    size_t total = 0, n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) total += n + buf[0];
    fclose(f);
    return total;
}

// The plain read's best time of five, in seconds.
double PlainReadSeconds() {
    // The minimum is the run least disturbed by other work, and the earlier rounds can bring the
    // file into the system's cache.
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainRead(Fixture().journal));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// `plain` is in seconds. With 0.01 s and 20 iterations in 1 s, the rate is 0.01 x 20 / 1 = 0.2,
// and inverted it reads 5 times the plain read.
void Ratio(benchmark::State& state, double plain) {
    // plain x iterations / time, inverted: the mean time over the plain read's.
    state.counters["x_plain_read"] =
        benchmark::Counter(plain, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ClassJournalPlainRead(benchmark::State& state) {
    const std::string& path = Fixture().journal;
    for (auto _ : state) benchmark::DoNotOptimize(PlainRead(path));
}

// What the overview dialog does when it opens: the store, then the figures.
void BM_ClassOverviewFigures(benchmark::State& state) {
    ClassJournal& j = Fixture();
    // Measured before the loop, so the baseline stays outside the timed part.
    double plain = PlainReadSeconds();
    for (auto _ : state) {
        // A new store and new figures each round, so nothing these objects hold carries over from
        // the round before.
        TDataFile store(j.dir.c_str(), 160);
        TClassFigures figures;
        figures.Compute(store);
        benchmark::DoNotOptimize(figures.pupils.data());
    }
    Ratio(state, plain);
}

// The whole command-line export: figures, CSV, the file written.
void BM_ClassCsvExport(benchmark::State& state) {
    ClassJournal& j = Fixture();
    double plain = PlainReadSeconds();
    // Written inside the fixture's folder, so it disappears together with it.
    std::string out = j.dir + "class.csv", failure;
    for (auto _ : state) {
        TDataFile store(j.dir.c_str(), 160);
        TClassFigures figures;
        figures.Compute(store);
        WriteExport(out.c_str(), ClassCsv(figures), true, &failure);
    }
    Ratio(state, plain);
}

}  // namespace

BENCHMARK(BM_ClassJournalPlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassOverviewFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassCsvExport)->Unit(benchmark::kMillisecond);
