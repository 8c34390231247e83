#include "platform/heapwarmup.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
// Large blocks come from the main heap instead of a mapping of their own,
// and freed memory stays with the heap: a block given back is used again
// without new faults. The values are the allocator's own upper bound for
// mappings and twice that for giving memory back.
constexpr int kMapThreshold = 32 << 20;
constexpr int kTrimThreshold = 64 << 20;
// The allocator's usual values for both.
constexpr int kUsualThreshold = 128 << 10;

void PutInPlace(char* block, size_t bytes) {
    uintptr_t start = reinterpret_cast<uintptr_t>(block);
    uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    // Where the system gives large pages only on request: 2 MiB at a time.
    // Refused or unknown, the pages stay small.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    // Refused by the kernel, the pages fault in as they are used, as without
    // a warm-up. Writing them here instead would only move the same faults
    // earlier.
    PutPagesInPlace(block, bytes);
}

}  // namespace

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

bool PutPagesInPlace(void* address, size_t bytes) {
    if (!address || !bytes) return false;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    uintptr_t start = reinterpret_cast<uintptr_t>(address);
    uintptr_t from = start & ~(page - 1);
    return madvise(reinterpret_cast<void*>(from), start + bytes - from, MADV_POPULATE_WRITE) == 0;
}

THeapWarmup::THeapWarmup(size_t bytes) {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
    // Reserved here, on the thread that will allocate: the main heap.
    block_ = static_cast<char*>(std::malloc(bytes));
    if (block_ && bytes) PutInPlace(block_, bytes);
}

THeapWarmup::~THeapWarmup() { Finish(); }

void THeapWarmup::Finish() {
    std::free(block_);
    block_ = nullptr;
}

void THeapWarmup::ReleaseUnused() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kUsualThreshold);
    mallopt(M_TRIM_THRESHOLD, kUsualThreshold);
    malloc_trim(0);
#endif
}
