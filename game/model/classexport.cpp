/*
 * Builds CSV text from the class figures in memory and writes a finished byte string to disk as an
 * export. ClassCsv passes pupil names through CsvField, while WriteExport knows nothing of the
 * content it is given. Without `replace` it creates the file exclusively and removes it again when
 * writing fails; with `replace` it leaves the work to TAtomicFile.
 */
#include "game/model/classexport.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "base/atomicfile.h"
#include "base/text.h"
#include "game/model/classfigures.h"

std::string CsvField(const std::string& text) {
    std::string field = text;
    // The test for empty must come first: strchr also finds the terminating NUL, so an empty field
    // would gain an apostrophe.
    if (!field.empty() && strchr("=+-@", field[0])) field.insert(0, "'");
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ClassCsv(const TClassFigures& figures) {
    std::string out =
        "pupil,operation,exercises,right_first_try,percent_right_first_try,median_seconds,first_day,last_day\r\n";
    for (const TPupilFigures& p : figures.pupils) {
        std::string name;   // made once per pupil, only when it has a row
        for (int op = 0; op < kOperationCount; ++op) {
            const TOperationFigures& f = p.operations[op];
            if (f.exercises == 0) continue;
            if (name.empty()) name = CsvField(Latin1ToUtf8(p.DisplayName().c_str()));
            out += name;
            out += ',';
            out += TClassFigures::OperationKey(op);
            out += ',' + std::to_string(f.exercises) + ',' + std::to_string(f.rightFirstTry) + ',' +
                   std::to_string(f.PercentRight()) + ',' + TenthsText(f.medianTenths) + ',' + DayText(f.firstDay) +
                   ',' + DayText(f.lastDay) + "\r\n";
        }
    }
    return out;
}

TExportResult WriteExport(const char* path, const std::string& bytes, bool replace, std::string* failure) {
    if (failure) failure->clear();
    auto fail = [&](int error) {
        if (failure) *failure = strerror(error ? error : EIO);
        return TExportResult::Failed;
    };
    if (!path || !*path) return fail(ENOENT);
    if (replace) {
        TAtomicFile out(path);
        // Cleared so that a step failing without setting errno is reported as EIO, not as some
        // older error.
        errno = 0;
        if (!out.IsOpen() || !out.Write(bytes.data(), bytes.size()) || !out.Commit()) return fail(errno);
        return TExportResult::Written;
    }
    // O_EXCL makes the test for an existing file and the creation one step, so no other file can
    // slip in between.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return TExportResult::Exists;
        return fail(errno);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            int error = n < 0 ? errno : ENOSPC;
            close(fd);
            unlink(path);   // made here just now: no half file stays
            return fail(error);
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 && errno != EINVAL) {
        // Kept before close and unlink, which may overwrite errno.
        int error = errno;
        close(fd);
        unlink(path);
        return fail(error);
    }
    if (close(fd) != 0) {
        int error = errno;
        unlink(path);
        return fail(error);
    }
    return TExportResult::Written;
}
