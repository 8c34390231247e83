// Advisory lock shared by every copy of the program that uses one data folder.
#pragma once

// Holds a whole-file record lock on `path` (created when missing) from
// construction to destruction; waits for conflicting holders. Locks belong to
// the open file, so two objects in one process exclude each other as well
// (do not nest an exclusive lock inside another lock on the same file).
// When the lock file cannot be opened or locked (read-only folder), the
// object holds nothing and `Held()` is false: callers go on unlocked.
class TFileLock {
public:
    enum Mode { Shared, Exclusive };
    TFileLock(const char* path, Mode mode);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Held() const { return held; }

private:
    int fd = -1;
    bool held = false;
};
