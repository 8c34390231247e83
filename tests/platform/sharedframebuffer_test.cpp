#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/syscall.h>

#include "platform/heapwarmup.h"

namespace {

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The program's shmat() (linked into this test as into the program) hands
// back segments whose pages are already in place, and behaves as the C
// library's otherwise: read-only attachments and failures included.
TEST(SharedFrameBufferTest, AttachedSegmentsArriveWithTheirPagesInPlace) {
    constexpr size_t kBytes = 1 << 20;
    void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool populates = PutPagesInPlace(probe, 4096);
    munmap(probe, 4096);
    if (!populates) GTEST_SKIP() << "this kernel cannot put pages in place on request";
#ifndef SYS_shmat
    GTEST_SKIP() << "shmat() is no system call of its own here; the C library's stays";
#endif

    int id = shmget(IPC_PRIVATE, kBytes, IPC_CREAT | 0600);
    ASSERT_GE(id, 0);
    char* frame = static_cast<char*>(shmat(id, nullptr, 0));
    char* view = static_cast<char*>(shmat(id, nullptr, SHM_RDONLY));
    shmctl(id, IPC_RMID, nullptr);
    ASSERT_NE(frame, reinterpret_cast<char*>(-1));
    ASSERT_NE(view, reinterpret_cast<char*>(-1));

    long before = MinorFaults();
    std::memset(frame, 0x5a, kBytes);
    asm volatile("" : : "r"(frame) : "memory");
    // Without it: one fault per 4 KiB page, 256. The address sanitizer's
    // view of the range adds a page of its own for every 32 of them.
    EXPECT_LT(MinorFaults() - before, 64);
    EXPECT_EQ(view[kBytes - 1], 0x5a);
    shmdt(view);
    shmdt(frame);

    errno = 0;
    EXPECT_EQ(shmat(-1, nullptr, 0), reinterpret_cast<void*>(-1));
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace
