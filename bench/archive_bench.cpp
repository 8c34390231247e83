// Speed of the string table lookup and of loading a packed archive entry.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/config.h"
#include "platform/joinfile.h"
#include "tools/lib/joinwriter.h"
#include "tools/lib/strcompiler.h"

namespace {

// ~500 texts in 12 groups, as the real string file has.
std::vector<unsigned char> MakeTable() {
    // One line per text: group, number and text, separated by tabs; 12 x 42 makes 504.
    std::string src;
    for (int g = 0; g < 12; ++g)
        for (int n = 1; n <= 42; ++n)
            src += std::to_string(g) + "\t" + std::to_string(n) + "\tText number " + std::to_string(n) +
                   " of group " + std::to_string(g) + "\n";
    std::vector<unsigned char> out;
    std::string error;
    CompileStrings(src, "bench", out, error);
    return out;
}

void BM_GetText(benchmark::State& state) {
    std::vector<unsigned char> table = MakeTable();
    SetStringTable(table.data(), table.size());
    int i = 0;
    for (auto _ : state) {
        // Groups run to 12 and numbers to 43, one past the table in both. As 13 and 43 share no
        // factor, 559 calls ask for each pair once: 504 exist and 55 miss.
        const char* t = GetText(i % 13, 1 + i % 43);   // includes some misses
        benchmark::DoNotOptimize(t);
        ++i;
    }
    // The vector ends with this function, so the table is unset before its memory goes.
    SetStringTable(nullptr, 0);
}
BENCHMARK(BM_GetText);

// A 640x480 8-bit picture-like entry: horizontal bands with some detail.
void BM_LoadPackedEntry(benchmark::State& state) {
    JoinEntry e;
    e.id = 40;
    e.name = "picture";
    // Tiles of 40x30 pixels hold values 0 to 15; adding 5 where x * y is a multiple of 97 breaks
    // up the even runs.
    e.data.resize(640 * 480);
    for (size_t y = 0; y < 480; ++y)
        for (size_t x = 0; x < 640; ++x)
            e.data[y * 640 + x] = static_cast<unsigned char>((x / 40 + y / 30) % 16 + ((x * y) % 97 == 0 ? 5 : 0));
    // The process id keeps benchmarks running at the same time from sharing a file.
    std::string path = "/tmp/dorva_bench_" + std::to_string(getpid()) + ".bin";
    WriteArchive(path, {e});
    TJoinFile archive(path.c_str());
    archive.ReadDirectory();
    // The archive holds a single entry; it supplies the sizes reported after the loop.
    auto* entry = static_cast<TJoinElement*>(archive.At(0));
    for (auto _ : state) {
        TJoinElement* loaded = archive.LoadEntry(40, 0);
        benchmark::DoNotOptimize(loaded->data);
        // Released in each round, so the timing covers a load together with its release.
        archive.ReleaseEntry(loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * entry->size);
    state.counters["packed_bytes"] = entry->packedSize;
    remove(path.c_str());
}
BENCHMARK(BM_LoadPackedEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
