#include "platform/desktoplib/programs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// An anonymous file holding `bytes`, positioned at its start: the child's
// standard input. A file rather than a pipe: nothing blocks and no SIGPIPE
// can reach the program when the child does not read everything.
int InputFile(const std::string& bytes) {
    int fd = memfd_create("dorva-input", MFD_CLOEXEC);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

}  // namespace

std::string FindProgram(const char* name) {
    const char* path = getenv("PATH");
    if (!name || !*name || strchr(name, '/') || !path) return "";
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty entry means the current folder; the program's current
        // folder is its data, never a place to take programs from.
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate = dir + "/" + name;
            struct stat st;
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return "";
}

void ReportMissing(const char* program, const char* what) {
    fprintf(stderr, "dorva: %s not found: %s\n", program, what);
}

TProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args, const std::string& input,
                       bool capture, int timeoutMs) {
    TProgramRun run;
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a copy of a threaded process.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int in = InputFile(input);
    int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
    int out[2] = {-1, -1};
    if (in < 0 || nowhere < 0 || (capture && pipe2(out, O_CLOEXEC) != 0)) {
        if (in >= 0) close(in);
        if (nowhere >= 0) close(nowhere);
        return run;
    }

    pid_t pid = fork();
    if (pid == 0) {
        dup2(in, 0);
        dup2(capture ? out[1] : nowhere, 1);
        // Nothing else of the program (sound device, archives) goes along.
        if (close_range(3, ~0U, 0) != 0)
            for (int fd = 3; fd < 1024; ++fd) close(fd);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(in);
    close(nowhere);
    if (capture) close(out[1]);
    if (pid < 0) {
        if (capture) close(out[0]);
        return run;
    }

    long long deadline = NowMs() + timeoutMs;
    if (capture) {
        char buf[4096];
        for (;;) {
            long long left = deadline - NowMs();
            if (left <= 0) break;
            pollfd p = {out[0], POLLIN, 0};
            int ready = poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            run.output.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
    }
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return run;
        if (NowMs() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            fprintf(stderr, "dorva: %s did not finish and was stopped\n", path.c_str());
            return run;
        }
        usleep(5000);
    }
    if (WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
        run.started = run.exitStatus != 127;
    }
    return run;
}
