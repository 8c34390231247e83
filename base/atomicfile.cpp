#include "base/atomicfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void (*TAtomicFile::afterWrite)(size_t) = nullptr;

TAtomicFile::TAtomicFile(const char* path, const char* tempPath, bool durable_) : durable(durable_) {
    if (!path || !*path) return;
    size_t n = strlen(path);
    target = strdup(path);
    if (tempPath && *tempPath) {
        tempName = strdup(tempPath);
        if (!target || !tempName) return;
        fd = open(tempName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        tempName = static_cast<char*>(malloc(n + 8));
        if (!target || !tempName) return;
        memcpy(tempName, path, n);
        memcpy(tempName + n, ".XXXXXX", 8);
        fd = mkostemp(tempName, O_CLOEXEC);
        if (fd >= 0) {
            // mkstemp creates 0600; give the file the usual mode for a shared folder.
            mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
    }
    if (fd >= 0) buffer.resize(1 << 16);
}

TAtomicFile::~TAtomicFile() {
    Discard();
    free(target);
    free(tempName);
}

void TAtomicFile::Discard() {
    if (fd >= 0) {
        close(fd);
        fd = -1;
        unlink(tempName);
    }
}

bool TAtomicFile::Flush() {
    const unsigned char* p = buffer.data();
    while (buffered > 0 && !failed) {
        ssize_t n = write(fd, p, buffered);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            break;
        }
        p += n;
        buffered -= static_cast<size_t>(n);
    }
    buffered = 0;
    return !failed;
}

bool TAtomicFile::Write(const void* data, size_t n) {
    if (fd < 0 || failed) return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    size_t left = n;
    while (left > 0) {
        if (buffered == buffer.size() && !Flush()) break;
        size_t take = buffer.size() - buffered < left ? buffer.size() - buffered : left;
        memcpy(buffer.data() + buffered, p, take);
        buffered += take;
        p += take;
        left -= take;
    }
    total += n;
    if (afterWrite) {
        // The hook sees the bytes on their way to the disk.
        Flush();
        afterWrite(total);
    }
    return !failed;
}

// Makes the rename itself durable.
void TAtomicFile::SyncFolder() {
    const char* slash = strrchr(target, '/');
    char* folder = slash ? strndup(target, slash - target + 1) : strdup(".");
    if (!folder) return;
    int dfd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    free(folder);
}

bool TAtomicFile::Commit() {
    if (fd < 0) return false;
    bool ok = Flush() && (!durable || fsync(fd) == 0);
    if (close(fd) != 0) ok = false;
    fd = -1;
    if (ok && rename(tempName, target) == 0) {
        if (durable) SyncFolder();
        return true;
    }
    unlink(tempName);
    return false;
}
