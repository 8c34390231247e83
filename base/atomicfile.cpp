/*
 * Gathers bytes in a 64 KiB buffer, drains them into a temporary file and renames that file over
 * the target. The descriptor marks a live object: the constructor opens it, and Commit or the
 * destructor's Discard gives it up, so whichever runs first decides the outcome. A failed disk
 * write latches a flag that makes Write refuse more data and Commit delete the temporary file.
 */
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
    target = path;
    if (tempPath && *tempPath) {
        tempName = tempPath;
        fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        // mkostemp overwrites the six X in place, so tempName then holds the real name for rename
        // and unlink.
        tempName = target + ".XXXXXX";
        fd = mkostemp(&tempName[0], O_CLOEXEC);
        if (fd >= 0) {
            // mkstemp creates 0600; give the file the usual mode for a shared folder.
            mode_t mask = umask(0);
            // The mask can only be read by setting it, so it is put back at once; 022 gives mode
            // 0644.
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
    }
    if (fd >= 0) buffer.resize(1 << 16);
    else error = errno;
}

TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::Discard() {
    if (fd >= 0) {
        close(fd);
        fd = -1;
        unlink(tempName.c_str());
    }
}

bool TAtomicFile::Flush() {
    const unsigned char* p = buffer.data();
    while (buffered > 0 && !failed) {
        ssize_t n = write(fd, p, buffered);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            error = n < 0 ? errno : ENOSPC;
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
        // With 65000 bytes buffered, a 1000-byte write takes 536, flushes, then takes 464.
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
    size_t slash = target.rfind('/');
    // Keeping the slash makes "/x" yield "/" rather than an empty name.
    std::string folder = slash != std::string::npos ? target.substr(0, slash + 1) : ".";
    int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

bool TAtomicFile::Commit() {
    if (fd < 0) return false;
    bool ok = Flush();
    // Content must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (ok && durable && fsync(fd) != 0) ok = false, error = errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    // Stops the destructor from closing the descriptor again; a second Commit returns false.
    fd = -1;
    if (ok && rename(tempName.c_str(), target.c_str()) == 0) {
        if (durable) SyncFolder();
        return true;
    }
    if (ok) error = errno;
    unlink(tempName.c_str());
    return false;
}
