#include "base/filelock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

TFileLock::TFileLock(const char* path, Mode mode) {
    if (!path) return;
    fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct flock fl {};
    fl.l_type = mode == Exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
#ifdef F_OFD_SETLKW
    // Open-file-description locks: per object, not per process, so closing
    // another descriptor of the same file cannot drop this lock.
    const int cmd = F_OFD_SETLKW;
#else
    const int cmd = F_SETLKW;
#endif
    int r;
    do {
        r = fcntl(fd, cmd, &fl);
    } while (r != 0 && errno == EINTR);
    held = r == 0;
}

TFileLock::~TFileLock() {
    if (fd >= 0) close(fd);   // releases the lock
}
