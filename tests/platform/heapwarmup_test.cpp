#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/heapwarmup.h"

#if defined(__SANITIZE_ADDRESS__)
#define DORVA_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DORVA_OWN_ALLOCATOR 1
#endif
#endif

namespace {

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What the first screen allocates after the warm-up finds its memory in
// place: writing it all costs next to no page faults.
TEST(HeapWarmupTest, LaterAllocationsFindTheirPagesInPlace) {
#ifdef DORVA_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
    constexpr size_t kBytes = 6 << 20;
    { THeapWarmup warmup(kBytes + (1 << 20)); }
    long before = MinorFaults();
    char* a = static_cast<char*>(std::malloc(kBytes / 2));
    char* b = static_cast<char*>(std::malloc(kBytes / 2));
    ASSERT_TRUE(a && b);
    std::memset(a, 1, kBytes / 2);
    std::memset(b, 2, kBytes / 2);
    // Kept: the compiler may not drop the writes.
    asm volatile("" : : "r"(a), "r"(b) : "memory");
    long faults = MinorFaults() - before;
    std::free(a);
    std::free(b);
    THeapWarmup::ReleaseUnused();
    // Without the warm-up: one fault per 4 KiB page, some 1,500.
    EXPECT_LT(faults, 100);
}

long ResidentPages() {
    long size = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident;
}

// Once the first screen is up, what the warm-up made ready and nothing
// used goes back to the system.
TEST(HeapWarmupTest, WhatNothingUsedIsHandedBack) {
#ifdef DORVA_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
    constexpr long kBytes = 16 << 20;
    long before = ResidentPages();
    THeapWarmup(kBytes).Finish();
    long warm = ResidentPages();
    THeapWarmup::ReleaseUnused();
    long after = ResidentPages();
    const long pages = kBytes / sysconf(_SC_PAGESIZE);
    EXPECT_GT(warm - before, pages * 3 / 4);
    EXPECT_LT(after - before, pages / 4);
}

long Threads() {
    long threads = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Threads: %ld", &threads) == 1) break;
        std::fclose(f);
    }
    return threads;
}

// A warm-up finished early, or of nothing, leaves nothing behind; and none
// starts a thread (SDL's start would then read its tables with every stream
// locked).
TEST(HeapWarmupTest, FinishingTwiceOrWarmingNothingIsHarmlessAndNoThreadStarts) {
    const long threads = Threads();
    ASSERT_GT(threads, 0);
    THeapWarmup none(0);
    none.Finish();
    THeapWarmup some(8 << 20);
    EXPECT_EQ(Threads(), threads);
    some.Finish();
    some.Finish();
}

}  // namespace
