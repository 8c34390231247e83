#include "base/datafile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomicfile.h"
#include "base/dstring.h"
#include "base/filelock.h"
#include "base/text.h"

namespace {

const unsigned char usersMagic[4] = {'V', 'Q', 'X', 0x1A};
const unsigned char journalMagic[4] = {'D', 'A', 'T', 0x1A};
const int nameBytes = 24;

int32_t GetLE32(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutLE32(unsigned char* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    p[0] = u & 0xFF;
    p[1] = (u >> 8) & 0xFF;
    p[2] = (u >> 16) & 0xFF;
    p[3] = (u >> 24) & 0xFF;
}

// Names are compared on their first 23 characters, as stored, without
// regard to case (accented letters too: "NICOLÒ" is "Nicolò").
bool SameName(const char* a, const char* b) {
    for (int i = 0; i < nameBytes - 1; ++i) {
        if (LowerLatin1(a[i]) != LowerLatin1(b[i])) return false;
        if (!a[i]) return true;
    }
    return true;
}

std::string Key(const char* name) {
    std::string k;
    for (int i = 0; i < nameBytes - 1 && name[i]; ++i) k += LowerLatin1(name[i]);
    return k;
}

// Streams the entries of an open journal through one buffer. Sizes are
// checked against what is left of the file before anything is allocated.
class JournalReader {
public:
    explicit JournalReader(FILE* f) : file(f) {
        struct stat st;
        fileSize = fstat(fileno(f), &st) == 0 ? st.st_size : 0;
        // Large reads for a long journal, no large buffer for a short one
        // (Fill grows it for an entry that does not fit).
        buf.resize(static_cast<size_t>(std::min<long long>(std::max<long long>(fileSize, 64), kMaxBuffer)));
    }

    bool MagicMatches() {
        if (!Fill(4) || memcmp(&buf[begin], journalMagic, 4) != 0) return false;
        Consume(4);
        return true;
    }

    // The next whole entry; false at the end or at the first entry that
    // cannot be read (see AtEnd()). `raw` covers header and payload.
    bool Next(int32_t& id, int32_t& kind, int32_t& size, const unsigned char*& payload,
              const unsigned char*& raw) {
        // Fast path: the whole entry is already in the buffer (and so in the file).
        size_t have = end - begin;
        if (have >= 12) {
            const unsigned char* h = buf.data() + begin;
            int32_t s = GetLE32(h + 8);
            if (s >= 0 && have - 12 >= static_cast<size_t>(s)) return Take(s, id, kind, size, payload, raw);
        }
        if (!Fill(12)) return false;
        int32_t s = GetLE32(buf.data() + begin + 8);
        if (s < 0 || s > fileSize - offset - 12) return false;
        if (!Fill(12 + static_cast<size_t>(s))) return false;
        return Take(s, id, kind, size, payload, raw);
    }

    bool AtEnd() const { return offset >= fileSize; }

    // Hands every byte not yet returned by Next to `sink`, in order.
    template <class Sink>
    void CopyRest(Sink sink) {
        if (end > begin) sink(&buf[begin], end - begin);
        begin = end = 0;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), file)) > 0) sink(buf.data(), n);
    }

private:
    static constexpr long long kMaxBuffer = 1 << 18;
    FILE* file;
    long long fileSize = 0;
    long long offset = 0;   // file offset of buf[begin]
    std::vector<unsigned char> buf;
    size_t begin = 0, end = 0;

    // Hands out the entry at the buffer's start (payload size s, all in the
    // buffer) and moves past it.
    bool Take(int32_t s, int32_t& id, int32_t& kind, int32_t& size, const unsigned char*& payload,
              const unsigned char*& raw) {
        raw = buf.data() + begin;
        id = GetLE32(raw);
        kind = GetLE32(raw + 4);
        size = s;
        payload = raw + 12;
        Consume(12 + static_cast<size_t>(s));
        return true;
    }

    void Consume(size_t n) {
        begin += n;
        offset += static_cast<long long>(n);
    }

    bool Fill(size_t need) {
        if (end - begin >= need) return true;
        if (begin > 0) {
            memmove(buf.data(), buf.data() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
        if (buf.size() < need) buf.resize(need);
        while (end < need) {
            size_t n = fread(buf.data() + end, 1, buf.size() - end, file);
            if (n == 0) return false;
            end += n;
        }
        return true;
    }
};

// The id for a new user among the records from `first` on: one above the
// highest, as ids have always been given; once the highest id is the
// largest there is, the smallest positive id no user has (a file from
// elsewhere may hold any id).
int32_t NewId(const TElement* first) {
    int32_t highest = 0;
    std::vector<int32_t> taken;
    for (const TElement* e = first; e; e = e->next) {
        int32_t id = TDataFile::RecordId(e->data);
        if (id > highest) highest = id;
        if (id > 0) taken.push_back(id);
    }
    if (highest < INT32_MAX) return highest + 1;
    std::sort(taken.begin(), taken.end());
    int32_t candidate = 1;
    for (int32_t id : taken) {
        if (id > candidate) break;
        if (id == candidate) ++candidate;
    }
    return candidate;
}

}  // namespace

TDataFile::TDataFile(const char* folder, int32_t size) { Init(folder, size); }

void TDataFile::Init(const char* folder, int32_t size) {
    if (!folder) folder = "";
    recordSize = size < 0 ? 0 : size > (1 << 20) ? (1 << 20) : size;   // keeps RecordBytes() sane
    std::string data = std::string(folder) + "DATA";
    struct stat st;
    if (stat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) mkdir(data.c_str(), 0777);
    usersPath = data + "/USERS.VQX";
    journalPath = data + "/USERS.DAT";
    tempPath = data + "/TEMP.TMP";
    exportPath = data + "/LAST.TXT";
    lockPath = data + "/USERS.LCK";
    journalEnabled = 1;
    currentUserId = 0;
    Load();
}

TDataFile::~TDataFile() = default;

int32_t TDataFile::RecordId(const unsigned char* record) { return GetLE32(record + nameBytes); }

bool TDataFile::ReadUsers(TList& into) const {
    FILE* f = fopen(usersPath.c_str(), "rb");
    if (!f) return false;
    bool ok = false;
    unsigned char head[8];
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && fread(head, 1, 8, f) == 8 && memcmp(head, usersMagic, 4) == 0) {
        ok = true;
        long long fits = (static_cast<long long>(st.st_size) - 8) / RecordBytes();
        long long n = GetLE32(head + 4);
        if (n > fits) n = fits;
        for (long long i = 0; i < n; ++i) {
            TElement* e = new TElement;
            unsigned char* d = e->SetDataSize(RecordBytes());
            if (fread(d, 1, RecordBytes(), f) != static_cast<size_t>(RecordBytes())) {
                delete e;
                break;
            }
            d[nameBytes - 1] = 0;   // a foreign name must still end
            into.Append(e);
        }
    }
    fclose(f);
    return ok;
}

void TDataFile::Load() {
    Clear();
    touched.clear();
    {
        TFileLock lock(lockPath.c_str(), TFileLock::Shared);
        ReadUsers(*this);
    }
    storedCount = count;
}

bool TDataFile::Save() {
    TFileLock lock(lockPath.c_str(), TFileLock::Exclusive);
    TList disk;
    if (ReadUsers(disk)) {
        TList merged;
        while (TElement* e = disk.First()) {
            disk.Unlink(e);
            Touched* t = FindTouched(Key(RecordName(e->data)));
            if (t && (t->change == Removed || t->change == Replaced)) delete e;
            else merged.Append(e);
        }
        for (TElement* m = first; m; m = m->next) {
            Touched* t = FindTouched(Key(RecordName(m->data)));
            if (!t || t->change == Removed) continue;
            TElement* target = nullptr;
            for (TElement* e = merged.first; e && t->change != Replaced; e = e->next)
                if (SameName(RecordName(e->data), RecordName(m->data))) target = e;
            if (target) {
                memcpy(RecordPayload(target->data), RecordPayload(m->data), recordSize);
                continue;
            }
            int32_t id = RecordId(m->data);
            bool idFree = id > 0;
            for (TElement* e = merged.first; e && idFree; e = e->next) idFree = RecordId(e->data) != id;
            TElement* copy = new TElement;
            memcpy(copy->SetDataSize(RecordBytes()), m->data, RecordBytes());
            if (!idFree) PutLE32(copy->data + nameBytes, NewId(merged.first));
            merged.Append(copy);
        }
        Clear();
        while (TElement* e = merged.First()) {
            merged.Unlink(e);
            Append(e);
        }
        if (!currentUserName.empty()) {
            TElement* cur = FindElement(currentUserName.c_str());
            if (cur) currentUserId = RecordId(cur->data);
        }
    }
    storedCount = count;

    std::vector<unsigned char> image(8 + static_cast<size_t>(count) * RecordBytes());
    memcpy(image.data(), usersMagic, 4);
    PutLE32(image.data() + 4, count);
    size_t at = 8;
    for (TElement* e = first; e; e = e->next, at += RecordBytes()) memcpy(&image[at], e->data, RecordBytes());
    TAtomicFile out(usersPath.c_str());
    if (!out.Write(image.data(), image.size()) || !out.Commit()) return false;
    touched.clear();
    return true;
}

TDataFile::Touched* TDataFile::FindTouched(const std::string& key) {
    for (Touched& t : touched)
        if (t.key == key) return &t;
    return nullptr;
}

// Folds one more change of a user into what Save() must merge.
void TDataFile::Touch(const char* name, Change change) {
    std::string key = Key(name);
    Touched* t = FindTouched(key);
    if (!t) {
        touched.push_back({key, change});
        return;
    }
    switch (change) {
    case Added:   // only after a removal here: a new user of an old name
        t->change = t->change == Removed ? Replaced : Added;
        break;
    case Changed:
        if (t->change == Removed) t->change = Changed;
        break;
    case Removed:
        if (t->change == Added) {
            touched.erase(touched.begin() + (t - touched.data()));
        } else {
            t->change = Removed;
        }
        break;
    case Replaced:
        t->change = Replaced;
        break;
    }
}

TElement* TDataFile::FindElement(const char* name) const {
    if (!name) return nullptr;
    for (TElement* e = first; e; e = e->next)
        if (e->data && SameName(RecordName(e->data), name)) return e;
    return nullptr;
}

unsigned char* TDataFile::FindUser(const char* name) const {
    TElement* e = FindElement(name);
    return e ? e->data : nullptr;
}


void TDataFile::AddUser(const char* name, const void* payload) {
    if (!name || !*name || FindElement(name)) return;
    TElement* e = new TElement;
    unsigned char* d = e->SetDataSize(RecordBytes());
    memset(d, 0, RecordBytes());
    strncpy(reinterpret_cast<char*>(d), name, nameBytes - 1);
    PutLE32(d + nameBytes, NewId(first));
    if (payload) memcpy(d + 28, payload, recordSize);
    Append(e);
    storedCount = count;
    Touch(name, Added);
}

void TDataFile::StorePayload(const char* name, const void* payload) {
    TElement* e = FindElement(name);
    if (!e || !payload) return;
    memcpy(RecordPayload(e->data), payload, recordSize);
    Touch(name, Changed);
}

void TDataFile::RemoveUser(const char* name) {
    TElement* e = FindElement(name);
    if (!e) return;
    Touch(RecordName(e->data), Removed);
    Remove(e);
    storedCount = count;
}

void TDataFile::SetCurrentUser(const char* name) {
    TElement* e = FindElement(name);
    if (!e) return;
    currentUserId = RecordId(e->data);
    currentUserName = RecordName(e->data);
}

void TDataFile::ListNames(TStringList& names) const {
    for (TElement* e = first; e; e = e->next) names.Append(new dstring(RecordName(e->data)));
}

void TDataFile::AppendJournal(int32_t kind, const void* data, int32_t size) {
    if (!journalEnabled || currentUserId == 0 || size < 0 || (size > 0 && !data)) return;
    std::vector<unsigned char> entry(16 + static_cast<size_t>(size));
    PutLE32(&entry[4], currentUserId);
    PutLE32(&entry[8], kind);
    PutLE32(&entry[12], size);
    if (size > 0) memcpy(&entry[16], data, size);

    TFileLock lock(lockPath.c_str(), TFileLock::Exclusive);
    int fd = open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return;
    }
    const unsigned char* p = entry.data() + 4;
    size_t left = entry.size() - 4;
    if (st.st_size == 0) {   // new (or empty) journal: magic first
        memcpy(entry.data(), journalMagic, 4);
        p = entry.data();
        left = entry.size();
    }
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A torn entry would shift every later one: take it back.
            if (ftruncate(fd, st.st_size) != 0) {
            }
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    close(fd);
}

bool TDataFile::ExportJournal(const char* name, std::string* exportPathOut, TJournalFormatter formatter, void* arg,
                             std::string* failure, TJournalFinisher finish) {
    if (exportPathOut) exportPathOut->clear();
    if (failure) failure->clear();
    TElement* user = FindElement(name);
    if (!user || access(journalPath.c_str(), R_OK) != 0) return false;
    int32_t id = RecordId(user->data);
    TFileLock lock(lockPath.c_str(), TFileLock::Shared);
    FILE* in = fopen(journalPath.c_str(), "rb");
    if (!in) return false;
    TAtomicFile out(exportPath.c_str(), nullptr, false);   // a report, made again on demand
    int writeError = out.IsOpen() ? 0 : (errno ? errno : EIO);
    auto put = [&](const std::optional<std::string>& line) {
        if (line && !line->empty() && !out.Write(line->data(), line->size()) && !writeError)
            writeError = errno ? errno : EIO;
    };
    bool met = false;
    JournalReader reader(in);
    if (reader.MagicMatches()) {
        int32_t entryId, kind, size;
        const unsigned char *payload, *raw;
        while (reader.Next(entryId, kind, size, payload, raw)) {
            if (entryId != id) continue;
            met = true;
            if (formatter) put(formatter(kind, size ? payload : nullptr, size, arg));
        }
        if (met && finish) put(finish(arg));
    }
    fclose(in);
    errno = 0;
    if (!writeError && !out.Commit()) writeError = errno ? errno : EIO;
    if (writeError) {
        unlink(exportPath.c_str());   // whatever an earlier report left there
        if (failure) *failure = strerror(writeError);
    } else if (exportPathOut) {
        *exportPathOut = exportPath;
    }
    return met;
}

bool TDataFile::PurgeJournal(const char* name) {
    TElement* user = FindElement(name);
    if (!user || access(journalPath.c_str(), R_OK) != 0) return true;
    int32_t id = RecordId(user->data);
    TFileLock lock(lockPath.c_str(), TFileLock::Exclusive);
    FILE* in = fopen(journalPath.c_str(), "rb");
    if (!in) return false;
    bool done = true;
    JournalReader reader(in);
    if (reader.MagicMatches()) {
        TAtomicFile out(journalPath.c_str(), tempPath.c_str());
        if (out.IsOpen()) {
            out.Write(journalMagic, 4);
            int32_t entryId, kind, size;
            const unsigned char *payload, *raw;
            while (reader.Next(entryId, kind, size, payload, raw))
                if (entryId != id) out.Write(raw, 12 + static_cast<size_t>(size));
            reader.CopyRest([&out](const unsigned char* p, size_t n) { out.Write(p, n); });
            done = out.Commit();
        } else {
            done = false;
        }
    }
    fclose(in);
    return done;
}

TJournalState TDataFile::ReadJournal(TJournalVisitor visit, void* arg) const {
    TFileLock lock(lockPath.c_str(), TFileLock::Shared);
    FILE* in = fopen(journalPath.c_str(), "rb");
    if (!in) return TJournalState::Missing;
    TJournalState state = TJournalState::Foreign;
    JournalReader reader(in);
    if (reader.MagicMatches()) {
        int32_t id, kind, size;
        const unsigned char *payload, *raw;
        while (reader.Next(id, kind, size, payload, raw)) visit(id, kind, size ? payload : nullptr, size, arg);
        state = reader.AtEnd() ? TJournalState::Whole : TJournalState::Damaged;
    } else if (reader.AtEnd()) {
        state = TJournalState::Missing;   // an empty file: nothing was ever logged
    }
    fclose(in);
    return state;
}
