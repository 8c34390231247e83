#include "platform/heapwarmup.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>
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

void Touch(char* block, size_t bytes) {
    uintptr_t start = reinterpret_cast<uintptr_t>(block);
    uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    // Where the system gives large pages only on request: one fault per
    // 2 MiB. Refused or unknown, the pages stay small.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    for (size_t i = 0; i < bytes; i += page) static_cast<volatile char*>(block)[i] = 0;
}

}  // namespace

THeapWarmup::THeapWarmup(size_t bytes) {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
    // Reserved here, on the thread that will allocate: the main heap.
    block_ = static_cast<char*>(std::malloc(bytes));
    if (!block_) return;
    try {
        helper_ = std::thread(Touch, block_, bytes);
    } catch (const std::system_error&) {
        // No helper: the pages fault in as they are used, as without a warm-up.
    }
}

THeapWarmup::~THeapWarmup() { Finish(); }

void THeapWarmup::Finish() {
    if (helper_.joinable()) helper_.join();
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
