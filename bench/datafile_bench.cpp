// Journal export and purge against merely reading the journal file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/datafile.h"
#include "game/model/activitylog.h"

namespace {

void Put(std::vector<unsigned char>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A folder with `users` users and a journal of `entries` entries shaped like
// real games (exercise line, answer, time), users taking turns per game.
struct Journal {
    std::string dir;
    std::vector<unsigned char> bytes;

    Journal(long entries, int users) {
        char tmpl[] = "/tmp/dorva-bench-XXXXXX";
        dir = std::string(mkdtemp(tmpl)) + "/";
        {
            TDataFile store(dir.c_str(), 160);
            for (int u = 0; u < users; ++u) store.AddUser(("User" + std::to_string(u)).c_str(), nullptr);
            store.AddUser("Silent", nullptr);   // has no entries
            store.Save();
        }
        bytes = {'D', 'A', 'T', 0x1A};
        for (long i = 0; i < entries; ++i) {
            int32_t user = 1 + static_cast<int32_t>((i / 30) % users);
            Put(bytes, user);
            switch (i % 3) {
            case 0: {
                Put(bytes, LogKindExercise);
                Put(bytes, 20);
                const char line[20] = "12 + 7 = 19";
                bytes.insert(bytes.end(), line, line + 20);
                break;
            }
            case 1:
                Put(bytes, LogKindAnswer);
                Put(bytes, 4);
                Put(bytes, 19);
                break;
            default: {
                Put(bytes, LogKindAnswerTime);
                Put(bytes, 10);
                const char t[10] = "0:0:12";
                bytes.insert(bytes.end(), t, t + 10);
            }
            }
        }
        Restore();
    }
    ~Journal() {
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
    std::string Path() const { return dir + "DATA/USERS.DAT"; }
    void Restore() const {
        FILE* f = fopen(Path().c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
};

void BM_ReadJournal(benchmark::State& state) {
    Journal j(state.range(0), 20);
    std::vector<char> buf(1 << 18);
    for (auto _ : state) {
        FILE* f = fopen(j.Path().c_str(), "rb");
        size_t total = 0, n;
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) total += n;
        fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(j.bytes.size()));
}

// One user's report out of a journal shared by `users` users.
void BM_ExportJournal(benchmark::State& state) {
    Journal j(state.range(0), static_cast<int>(state.range(1)));
    TDataFile store(j.dir.c_str(), 160);
    std::string path;
    for (auto _ : state) benchmark::DoNotOptimize(store.ExportJournal("User0", &path, FormatRecord, nullptr));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(j.bytes.size()));
}

// Walking every entry without a line to write: the cost of the reader itself.
void BM_WalkJournal(benchmark::State& state) {
    Journal j(state.range(0), 20);
    TDataFile store(j.dir.c_str(), 160);
    std::string path;
    for (auto _ : state) benchmark::DoNotOptimize(store.ExportJournal("Silent", &path, FormatRecord, nullptr));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(j.bytes.size()));
}

void BM_PurgeJournal(benchmark::State& state) {
    Journal j(state.range(0), 20);
    TDataFile store(j.dir.c_str(), 160);
    for (auto _ : state) {
        state.PauseTiming();
        j.Restore();
        state.ResumeTiming();
        store.PurgeJournal("User0");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(j.bytes.size()));
}

// The first record of a game in a fresh store: the whole journal is checked
// for a torn end before the entry goes in (later ones check only what others
// added since).
void BM_FirstAppend(benchmark::State& state) {
    Journal j(state.range(0), 20);
    for (auto _ : state) {
        state.PauseTiming();
        j.Restore();
        TDataFile store(j.dir.c_str(), 160);
        store.SetCurrentUser("User0");
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.AppendJournal(LogKindAnswer, "\x13\0\0\0", 4));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(j.bytes.size()));
}

void BM_NextAppend(benchmark::State& state) {
    Journal j(state.range(0), 20);
    TDataFile store(j.dir.c_str(), 160);
    store.SetCurrentUser("User0");
    store.AppendJournal(LogKindAnswer, "\x13\0\0\0", 4);
    for (auto _ : state) benchmark::DoNotOptimize(store.AppendJournal(LogKindAnswer, "\x13\0\0\0", 4));
}

// A new pupil's id is above every id in the journal: the game's store of a
// pupil playing for the first time.
void BM_AddUser(benchmark::State& state) {
    Journal j(state.range(0), 20);
    for (auto _ : state) {
        state.PauseTiming();
        TDataFile store(j.dir.c_str(), 160);
        state.ResumeTiming();
        store.AddUser("Newcomer", nullptr);
        benchmark::DoNotOptimize(store.Save());
        state.PauseTiming();
        store.RemoveUser("Newcomer");
        store.Save();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_FirstAppend)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextAppend)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddUser)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJournal)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJournal)
    ->Args({250000, 20})
    ->Args({500000, 20})
    ->Args({1000000, 20})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkJournal)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurgeJournal)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond);
