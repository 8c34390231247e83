#include "base/atomicfile.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void (*TAtomicFile::afterWrite)(size_t) = nullptr;

TAtomicFile::TAtomicFile(const char* path, const char* tempPath) {
    if (!path || !*path) return;
    size_t n = strlen(path);
    target = strdup(path);
    int fd = -1;
    if (tempPath && *tempPath) {
        tempName = strdup(tempPath);
        if (!target || !tempName) return;
        fd = open(tempName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        tempName = static_cast<char*>(malloc(n + 8));
        if (!target || !tempName) return;
        memcpy(tempName, path, n);
        memcpy(tempName + n, ".XXXXXX", 8);
        fd = mkstemp(tempName);
    }
    if (fd < 0) return;
    // mkstemp creates 0600; give the file the usual mode for a shared folder.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(tempName);
    }
}

TAtomicFile::~TAtomicFile() {
    Discard();
    free(target);
    free(tempName);
}

void TAtomicFile::Discard() {
    if (file) {
        fclose(file);
        file = nullptr;
        unlink(tempName);
    }
}

bool TAtomicFile::Write(const void* data, size_t n) {
    if (!file || failed) return false;
    if (n && fwrite(data, 1, n, file) != n) failed = true;
    total += n;
    if (afterWrite) afterWrite(total);
    return !failed;
}

// Makes the rename itself durable.
void TAtomicFile::SyncFolder() {
    const char* slash = strrchr(target, '/');
    char* folder = slash ? strndup(target, slash - target + 1) : strdup(".");
    if (!folder) return;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    free(folder);
}

bool TAtomicFile::Commit() {
    if (!file) return false;
    bool ok = !failed && fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (fclose(file) != 0) ok = false;
    file = nullptr;
    if (ok && rename(tempName, target) == 0) {
        SyncFolder();
        return true;
    }
    unlink(tempName);
    return false;
}
