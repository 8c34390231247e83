// Replacing a file so that readers and crashes see the old or the new
// content, never a mix.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Writes go to a new temporary file beside `path`; Commit() flushes it,
// syncs it to the disk (unless `durable` is false: for files that are only
// regenerated, never kept) and renames it over `path`. When any write
// failed, or Commit() is never called, the temporary file is removed and
// `path` is untouched.
// The temporary file gets a unique name unless `tempPath` is given (then the
// caller must hold a lock that keeps other writers of that name away).
class TAtomicFile {
public:
    explicit TAtomicFile(const char* path, const char* tempPath = nullptr, bool durable = true);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    bool IsOpen() const { return fd >= 0; }
    // False (and the write is dropped) once anything has failed.
    bool Write(const void* data, size_t n);
    // True when `path` now holds exactly what was written.
    bool Commit();
    // The errno of the first failure (0 while none).
    int Error() const { return error; }

    // Test hook: called after every Write with the bytes written so far.
    static void (*afterWrite)(size_t total);

private:
    std::string target;
    std::string tempName;
    int fd = -1;
    bool durable = true;
    bool failed = false;
    int error = 0;
    size_t total = 0;
    std::vector<unsigned char> buffer;   // collects small writes
    size_t buffered = 0;
    bool Flush();
    void Discard();
    void SyncFolder();
};
