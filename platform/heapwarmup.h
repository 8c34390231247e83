// The first screen needs several megabytes of fresh memory at once: the
// window's frame buffers, the screen surface, the title pictures. The first
// write to every page of it is a page fault, and on a virtual machine some
// thousands of those cost tens of milliseconds on the way to the first
// picture. A warm-up takes that cost off the way: it reserves a block of the
// allocator's main heap, has a helper thread write to it (in 2 MiB pages
// where the system gives them) while the program waits for the display, and
// gives the block back to the allocator, which keeps it, already in memory,
// for the allocations that follow. Once the first screen is shown, the
// allocator's usual limits come back and whatever the warm-up left unused
// goes back to the system.
#pragma once
#include <cstddef>
#include <thread>

class THeapWarmup {
public:
    explicit THeapWarmup(size_t bytes);
    ~THeapWarmup();
    // Waits for the helper and gives the block back; the destructor does it
    // when it has not been done.
    void Finish();

    THeapWarmup(const THeapWarmup&) = delete;
    THeapWarmup& operator=(const THeapWarmup&) = delete;

    // The allocator's usual limits back, and the memory it keeps unused
    // handed back to the system.
    static void ReleaseUnused();

private:
    char* block_ = nullptr;
    std::thread helper_;
};
