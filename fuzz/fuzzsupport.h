// Shared helpers of the fuzz targets: inputs handed to readers that take a
// path, and a scratch folder for the user data store.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// A file in memory with a path that fopen() takes; rewritten for every input.
class TMemoryFile {
public:
    TMemoryFile() {
        fd = memfd_create("fuzz-input", MFD_CLOEXEC);
        if (fd < 0) abort();
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    ~TMemoryFile() { close(fd); }
    void Set(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) abort();
    }
    const char* Path() const { return path.c_str(); }

private:
    int fd = -1;
    std::string path;
};

// A private folder (ending in '/') on a memory file system when there is
// one; removed with its contents at exit.
inline const std::string& ScratchFolder() {
    static std::string folder = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base) + "/dorva-fuzz-XXXXXX";
        if (!mkdtemp(&tmpl[0])) abort();
        static std::string removeCommand = "rm -rf '" + tmpl + "'";
        atexit([] {
            if (system(removeCommand.c_str()) != 0) {
            }
        });
        return tmpl + "/";
    }();
    return folder;
}

// Writes `size` bytes to `path` (replacing it); a null `data` removes it.
inline void PutFile(const std::string& path, const uint8_t* data, size_t size) {
    if (!data) {
        unlink(path.c_str());
        return;
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

inline std::string GetFile(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

// Stops the run with a message: a broken promise of the reader, not a crash
// of the sanitizers, still has to be a finding.
#define FUZZ_CHECK(cond)                                                              \
    do {                                                                              \
        if (!(cond)) {                                                                \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            abort();                                                                  \
        }                                                                             \
    } while (0)
