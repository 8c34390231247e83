// The window's frame buffer is a shared-memory segment that SDL creates and
// attaches with shmat(), then clears or fills at once. Left to page faults,
// its first write costs one fault for every 4 KiB page (768 of them for a
// 1024x768 window), which on a virtual machine adds some ten milliseconds
// before the first picture. This definition of shmat(), exported from the
// program and so found before the C library's, attaches the segment and has
// the kernel put all of its pages in place in one call. It is linked into the
// program only, not into the tests and tools.
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

extern "C" void* shmat(int id, const void* address, int flags) {
    void* at = reinterpret_cast<void*>(syscall(SYS_shmat, id, address, flags));
    if (at == reinterpret_cast<void*>(-1) || (flags & SHM_RDONLY)) return at;
    shmid_ds segment;
    // Kernels without the advice (before 5.14) refuse it; the pages then come
    // in by faults as before.
    if (shmctl(id, IPC_STAT, &segment) == 0) madvise(at, segment.shm_segsz, MADV_POPULATE_WRITE);
    return at;
}
