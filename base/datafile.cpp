#include "base/datafile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomicfile.h"
#include "base/dstring.h"
#include "base/filelock.h"
#include "base/text.h"

namespace {

constexpr unsigned char usersMagic[4] = {'V', 'Q', 'X', 0x1A};
constexpr unsigned char journalMagic[4] = {'D', 'A', 'T', 0x1A};
constexpr unsigned char markTag[4] = {'I', 'D', 'S', 0x1A};
constexpr int nameBytes = 24;
constexpr int nameChars = TDataFile::kNameLength;
// A torn entry is what a cut write leaves: the game's entries are a few dozen
// bytes. An unreadable rest longer than this is damage, not a torn write, and
// is kept (aside) rather than cut.
constexpr long long kMaxTornTail = 256;
// A temporary file of a store this old is no live store's, lock or not.
constexpr time_t kStaleTempSeconds = 60;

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

// Names are compared on their first kNameLength characters without regard
// to case (accented letters too: "NICOLÒ" is "Nicolò").
bool SameName(const char* a, const char* b) {
    for (int i = 0; i < nameChars; ++i) {
        if (LowerLatin1(a[i]) != LowerLatin1(b[i])) return false;
        if (!a[i]) return true;
    }
    return true;
}

std::string Key(const char* name) {
    std::string k;
    for (int i = 0; i < nameChars && name[i]; ++i) k += LowerLatin1(name[i]);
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

// The id for a new user: one above `floor` (the highest id given so far);
// once that is the largest id there is, the smallest positive id that no
// record from `first` on has and `more` does not hold (a file from elsewhere
// may hold any id).
int32_t NewId(int32_t floor, const TElement* first, const std::vector<int32_t>& more) {
    if (floor < INT32_MAX) return (floor < 0 ? 0 : floor) + 1;
    std::vector<int32_t> taken = more;
    for (const TElement* e = first; e; e = e->next) taken.push_back(TDataFile::RecordId(e->data));
    std::sort(taken.begin(), taken.end());
    int32_t candidate = 1;
    for (int32_t id : taken) {
        if (id > candidate) break;
        if (id == candidate) ++candidate;
    }
    return candidate;
}

int32_t HighestId(const TElement* first) {
    int32_t highest = 0;
    for (const TElement* e = first; e; e = e->next) highest = std::max(highest, TDataFile::RecordId(e->data));
    return highest;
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

bool TDataFile::ReadUsers(TList& into, int32_t* mark) const {
    if (mark) *mark = 0;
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
        long long read = 0;
        for (; read < n; ++read) {
            TElement* e = new TElement;
            unsigned char* d = e->SetDataSize(RecordBytes());
            if (fread(d, 1, RecordBytes(), f) != static_cast<size_t>(RecordBytes())) {
                delete e;
                break;
            }
            d[nameBytes - 1] = 0;   // a foreign name must still end
            if (mark) *mark = std::max(*mark, RecordId(d));
            into.Append(e);
        }
        // The mark of ids given, right after the records and last in the file.
        unsigned char tail[8];
        if (mark && read == n && n >= 0 && st.st_size == 8 + n * RecordBytes() + 8 && fread(tail, 1, 8, f) == 8 &&
            memcmp(tail, markTag, 4) == 0)
            *mark = std::max(*mark, GetLE32(tail + 4));
    }
    fclose(f);
    return ok;
}

int32_t TDataFile::JournalHighestId(std::vector<int32_t>* ids) const {
    FILE* in = fopen(journalPath.c_str(), "rb");
    if (!in) return 0;
    int32_t highest = 0;
    JournalReader reader(in);
    if (reader.MagicMatches()) {
        int32_t id, kind, size;
        const unsigned char *payload, *raw;
        while (reader.Next(id, kind, size, payload, raw)) {
            highest = std::max(highest, id);
            if (ids) ids->push_back(id);
        }
    }
    fclose(in);
    return highest;
}

void TDataFile::RemoveStaleTemps(bool locked) const {
    std::string folder = usersPath.substr(0, usersPath.rfind('/'));
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    time_t now = time(nullptr);
    // The temporary files of TAtomicFile: the file's name, '.', six characters.
    const char* const targets[] = {"USERS.VQX.", "LAST.TXT."};
    while (dirent* entry = readdir(d)) {
        const char* name = entry->d_name;
        bool temp = false;
        for (const char* t : targets)
            if (strncmp(name, t, strlen(t)) == 0 && strlen(name) == strlen(t) + 6) temp = true;
        if (!temp) continue;
        std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (locked || now - st.st_mtime > kStaleTempSeconds) unlink(path.c_str());
    }
    closedir(d);
}

void TDataFile::Load() {
    Clear();
    touched.clear();
    {
        TFileLock lock(lockPath.c_str(), TFileLock::Shared);
        ReadUsers(*this, &highWater);
    }
    storedCount = count;
}

bool TDataFile::Save() {
    TFileLock lock(lockPath.c_str(), TFileLock::Exclusive);
    RemoveStaleTemps(lock.Held());
    TList disk;
    int32_t diskMark = 0;
    bool onDisk = ReadUsers(disk, &diskMark);

    // Users added here get their ids now, under the lock, above every id
    // given so far by any copy.
    bool placing = false;
    for (const Touched& t : touched) placing = placing || t.change == Added || t.change == Replaced;
    std::vector<int32_t> journalIds;
    int32_t floor = std::max(diskMark, highWater);
    if (!onDisk) {
        // The list here is written as it is: its other users' ids are taken.
        for (TElement* m = first; m; m = m->next) {
            Touched* t = FindTouched(Key(RecordName(m->data)));
            if (!t || (t->change != Added && t->change != Replaced)) floor = std::max(floor, RecordId(m->data));
        }
    }
    if (placing) floor = std::max(floor, JournalHighestId(nullptr));
    if (placing && floor == INT32_MAX) JournalHighestId(&journalIds);   // every id, to find a free one
    TList merged;
    // `copy` (not yet in `merged`) keeps its id when that is above `floor`.
    auto place = [&](TElement* copy) {
        int32_t id = RecordId(copy->data);
        if (floor == INT32_MAX) {
            bool free = id > 0 && std::find(journalIds.begin(), journalIds.end(), id) == journalIds.end();
            for (TElement* e = merged.first; e && free; e = e->next) free = RecordId(e->data) != id;
            if (!free) PutLE32(copy->data + nameBytes, NewId(floor, merged.first, journalIds));
        } else {
            if (id <= floor) PutLE32(copy->data + nameBytes, id = NewId(floor, nullptr, journalIds));
            floor = id;
        }
        merged.Append(copy);
    };

    if (onDisk) {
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
            TElement* copy = new TElement;
            memcpy(copy->SetDataSize(RecordBytes()), m->data, RecordBytes());
            if (t->change == Changed) {
                // Removed by another copy meanwhile: back under a new id, as a
                // new user (its old id may have reached someone else).
                PutLE32(copy->data + nameBytes, 0);
            }
            place(copy);
        }
    } else {
        // No users file to merge with: the list here is written as it is,
        // but users added here still get ids above the journal's.
        for (TElement* m = first; m; m = m->next) {
            Touched* t = FindTouched(Key(RecordName(m->data)));
            TElement* copy = new TElement;
            memcpy(copy->SetDataSize(RecordBytes()), m->data, RecordBytes());
            if (t && (t->change == Added || t->change == Replaced)) place(copy);
            else merged.Append(copy);
        }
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
    storedCount = count;

    int32_t highest = HighestId(first);
    int32_t mark = floor == INT32_MAX ? highest : std::max(floor, highest);
    bool withMark = mark > highest;
    std::vector<unsigned char> image(8 + static_cast<size_t>(count) * RecordBytes() + (withMark ? 8 : 0));
    memcpy(image.data(), usersMagic, 4);
    PutLE32(image.data() + 4, count);
    size_t at = 8;
    for (TElement* e = first; e; e = e->next, at += RecordBytes()) memcpy(&image[at], e->data, RecordBytes());
    if (withMark) {
        memcpy(&image[at], markTag, 4);
        PutLE32(&image[at + 4], mark);
    }
    TAtomicFile out(usersPath.c_str());
    if (!out.Write(image.data(), image.size()) || !out.Commit()) {
        notices.push_back({UserNotStored, out.Error(), std::string()});
        return false;
    }
    highWater = mark;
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
    strncpy(reinterpret_cast<char*>(d), name, nameChars);
    std::vector<int32_t> journalIds;
    int32_t floor = std::max(highWater, HighestId(first));
    {
        TFileLock lock(lockPath.c_str(), TFileLock::Shared);
        floor = std::max(floor, JournalHighestId(nullptr));
        if (floor == INT32_MAX) JournalHighestId(&journalIds);   // every id, to find a free one
    }
    PutLE32(d + nameBytes, NewId(floor, first, journalIds));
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

std::vector<TDataFile::Notice> TDataFile::TakeNotices() {
    std::vector<Notice> out;
    out.swap(notices);
    return out;
}

namespace {
enum MendResult { kMended, kReopen, kCannotMend };
}

int TDataFile::MendJournal(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return kMended;   // nothing to walk in a device
    const long long size = st.st_size;
    long long pos = 4;
    bool readable = true;
    long long lastEntry = 0;
    unsigned char head[12];
    if (st.st_dev == checkedDevice && st.st_ino == checkedInode && checkedEnd >= 4 && size >= checkedEnd &&
        (checkedTailAt == 0 || (pread(fd, head, 12, checkedTailAt) == 12 && memcmp(head, checkedTail, 12) == 0))) {
        pos = checkedEnd;   // known whole up to there: only what others added since
        lastEntry = checkedTailAt;
    } else if (size > 0) {
        unsigned char magic[4];
        ssize_t n = pread(fd, magic, 4, 0);
        if (n == size && size < 4 && memcmp(magic, journalMagic, static_cast<size_t>(size)) == 0) {
            pos = 0;   // the magic itself was cut short: start again
        } else if (n != 4 || memcmp(magic, journalMagic, 4) != 0) {
            readable = false;
        }
    } else {
        pos = 0;
    }
    // Walks the entry headers; payloads are skipped, not read.
    std::vector<unsigned char> buf;
    long long bufAt = 0;
    while (readable && pos < size) {
        if (size - pos < 12) break;
        if (pos < bufAt || pos + 12 > bufAt + static_cast<long long>(buf.size())) {
            buf.resize(static_cast<size_t>(std::min<long long>(size - pos, 1 << 16)));
            ssize_t n = pread(fd, buf.data(), buf.size(), pos);
            if (n < 12) break;
            buf.resize(static_cast<size_t>(n));
            bufAt = pos;
        }
        int32_t s = GetLE32(&buf[static_cast<size_t>(pos - bufAt) + 8]);
        if (s < 0 || s > size - pos - 12) break;
        lastEntry = pos;
        pos += 12 + static_cast<long long>(s);
    }
    if (readable && pos < size && size - pos <= kMaxTornTail) {
        if (ftruncate(fd, pos) != 0) {
            notices.push_back({JournalNotWritten, errno, std::string()});
            return kCannotMend;
        }
        notices.push_back({JournalCut, 0, std::string()});
    } else if (!readable || pos < size) {
        // Damage, not a torn write: the file is kept as it is under another
        // name, and a new journal begins with what could be read of it.
        std::string folder = journalPath.substr(0, journalPath.rfind('/') + 1);
        std::string aside;
        for (int n = 1; n < 10000 && aside.empty(); ++n) {
            std::string candidate = folder + "USERS-DAMAGED-" + std::to_string(n) + ".DAT";
            struct stat other;
            if (lstat(candidate.c_str(), &other) != 0 && errno == ENOENT) aside = candidate;
        }
        if (aside.empty() || rename(journalPath.c_str(), aside.c_str()) != 0) {
            notices.push_back({JournalNotWritten, aside.empty() ? EEXIST : errno, std::string()});
            return kCannotMend;
        }
        if (readable && pos > 4) {
            TAtomicFile copy(journalPath.c_str());
            std::vector<unsigned char> chunk(1 << 16);
            for (long long at = 0; at < pos;) {
                size_t want = static_cast<size_t>(std::min<long long>(pos - at, static_cast<long long>(chunk.size())));
                ssize_t n = pread(fd, chunk.data(), want, at);
                if (n <= 0 || !copy.Write(chunk.data(), static_cast<size_t>(n))) break;
                at += n;
                if (at == pos) copy.Commit();
            }
        }
        notices.push_back({JournalSetAside, 0, aside.substr(folder.size())});
        checkedEnd = 0;
        return kReopen;
    }
    RememberChecked(fd, st, std::min(pos, size), lastEntry);
    return kMended;
}

void TDataFile::RememberChecked(int fd, const struct stat& st, long long end, long long lastEntry) {
    checkedDevice = st.st_dev;
    checkedInode = st.st_ino;
    checkedEnd = end;
    checkedTailAt = lastEntry;
    if (lastEntry > 0 && fd >= 0 && pread(fd, checkedTail, 12, lastEntry) != 12) checkedEnd = 0;
}

bool TDataFile::AppendJournal(int32_t kind, const void* data, int32_t size) {
    if (!journalEnabled || currentUserId == 0 || size < 0 || (size > 0 && !data)) return false;
    std::vector<unsigned char> entry(16 + static_cast<size_t>(size));
    PutLE32(&entry[4], currentUserId);
    PutLE32(&entry[8], kind);
    PutLE32(&entry[12], size);
    if (size > 0) memcpy(&entry[16], data, size);

    auto failed = [this](int error) {
        // One notice for a run of failures the screen has not taken yet.
        if (notices.empty() || notices.back().kind != JournalNotWritten)
            notices.push_back({JournalNotWritten, error, std::string()});
        return false;
    };
    TFileLock lock(lockPath.c_str(), TFileLock::Exclusive);
    const int flags = O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC;
    int fd = open(journalPath.c_str(), flags, 0666);
    if (fd < 0) return failed(errno);
    // Without the lock another copy may be appending right now: what looks
    // torn may be its entry on the way, so nothing is mended then.
    switch (lock.Held() ? MendJournal(fd) : kMended) {
    case kReopen:
        close(fd);
        fd = open(journalPath.c_str(), flags, 0666);
        if (fd < 0) return failed(errno);
        break;
    case kCannotMend:
        close(fd);
        return false;
    default:
        break;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        int error = errno;
        close(fd);
        return failed(error);
    }
    const unsigned char* p = entry.data() + 4;
    size_t left = entry.size() - 4;
    if (st.st_size == 0) {   // new (or empty) journal: magic first
        memcpy(entry.data(), journalMagic, 4);
        p = entry.data();
        left = entry.size();
    }
    const size_t whole = left;
    int error = 0;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            // A torn entry would shift every later one: take it back.
            if (ftruncate(fd, st.st_size) != 0) {
            }
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    close(fd);
    if (error) return failed(error);
    if (S_ISREG(st.st_mode)) {
        long long end = st.st_size + static_cast<long long>(whole);
        RememberChecked(-1, st, end, end - static_cast<long long>(entry.size()) + 4);
        memcpy(checkedTail, &entry[4], 12);
    }
    return true;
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
