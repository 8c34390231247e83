// The window's frame buffer is a shared-memory segment that SDL creates and
// attaches with shmat(), then clears or fills at once. Left to page faults,
// its first write costs one fault for every 4 KiB page (768 of them for a
// 1024x768 window), which on a virtual machine adds some ten milliseconds
// before the first picture. This definition of shmat(), exported from the
// program and so found before the C library's, attaches the segment and has
// the kernel put all of its pages in place in one call. It is linked into the
// program and its platform tests only. Where shmat() is no system call of its
// own (some 32-bit systems), the C library's stays.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/heapwarmup.h"

#ifdef SYS_shmat
extern "C" void* shmat(int id, const void* address, int flags) {
    void* at = reinterpret_cast<void*>(syscall(SYS_shmat, id, address, flags));
    if (at == reinterpret_cast<void*>(-1) || (flags & SHM_RDONLY)) return at;
    shmid_ds segment;
    if (shmctl(id, IPC_STAT, &segment) == 0) PutPagesInPlace(at, segment.shm_segsz);
    return at;
}
#endif
