// The first screen needs several megabytes of fresh memory at once: the
// window's frame buffers, the screen surface, the title pictures. The first
// write to every page of it is a page fault, and on a virtual machine some
// thousands of those cost tens of milliseconds on the way to the first
// picture. A warm-up takes most of that cost off the way: it reserves a block
// of the allocator's main heap, has the kernel put all of its pages in place
// in one call (in 2 MiB pages where the system gives them), and gives the
// block back to the allocator, which keeps it, already in memory, for the
// allocations that follow. Once the first screen is shown, the allocator's
// usual limits come back and whatever the warm-up left unused goes back to
// the system.
//
// It runs on the calling thread. A helper thread would start the C library's
// locking of every stream for good, and SDL's start reads the input-method
// table a character at a time: that alone costs more than the warm-up saves.
#pragma once
#include <cstddef>

class THeapWarmup {
public:
    explicit THeapWarmup(size_t bytes);
    ~THeapWarmup();
    // Gives the block back to the allocator; the destructor does it when it
    // has not been done.
    void Finish();

    THeapWarmup(const THeapWarmup&) = delete;
    THeapWarmup& operator=(const THeapWarmup&) = delete;

    // The allocator's usual limits back, and the memory it keeps unused
    // handed back to the system.
    static void ReleaseUnused();

private:
    char* block_ = nullptr;
};

// Has the kernel put the pages of [address, address + bytes) in place in one
// call, as if each had been written: much cheaper than a fault per page.
// False where the kernel cannot (before 5.14); the pages then come in by
// faults as they are used.
bool PutPagesInPlace(void* address, size_t bytes);
