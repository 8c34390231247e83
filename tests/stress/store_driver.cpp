// Drives the program's stores so that a script can kill it at any moment,
// and checks afterwards what it left.
//
//   store_driver run DIR     works on DIR forever, one operation after another:
//                            profile stores, new users, deletions (journal
//                            purge, removal, save), last-user writes, journal
//                            appends. Prints "start S" and then "done N" after
//                            each operation N.
//   store_driver check DIR OUTPUT
//                            reads every file of DIR and the driver's OUTPUT;
//                            exit status 0 when every file is whole and holds
//                            the content of the last finished operation that
//                            wrote it or of the one under way at the kill.
//                            Prints "old" or "new" for the file that operation
//                            was writing.
//
// Every operation N writes N into what it stores: each user's payload in the
// users file (all users at once), the last-user record, each journal entry.
// So a file can be tied to the operation that wrote it, and a mix of two
// writes shows as records of different operations.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/datafile.h"
#include "screens/lastuser.h"

namespace {

const int32_t kPayload = 160;
const int kMaxUsers = 24;
const int32_t kKind = 7;

// What operation n does.
enum Op { AddUser, StoreAll, LastUser, Append, Delete, LastUserAgain, kOps };
Op OpOf(int64_t n) { return static_cast<Op>(n % kOps); }
bool WritesUsers(int64_t n) { return OpOf(n) == AddUser || OpOf(n) == StoreAll || OpOf(n) == Delete; }
bool WritesLastUser(int64_t n) { return OpOf(n) == LastUser || OpOf(n) == LastUserAgain; }

typedef std::vector<unsigned char> Bytes;

// A record stamped with n: n, then bytes that follow from n and the salt.
Bytes Stamp(int64_t n, size_t size, uint32_t salt) {
    Bytes b(size);
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(static_cast<uint64_t>(n) >> (8 * i));
    for (size_t i = 8; i < size; ++i) b[i] = static_cast<unsigned char>(n * 31 + i * 7 + salt);
    return b;
}

// The n of a stamped record, or -1 when the record is not one.
int64_t StampOf(const unsigned char* p, size_t size, uint32_t salt) {
    if (size < 8) return -1;
    uint64_t n = 0;
    for (int i = 0; i < 8; ++i) n |= static_cast<uint64_t>(p[i]) << (8 * i);
    Bytes expected = Stamp(static_cast<int64_t>(n), size, salt);
    return memcmp(expected.data(), p, size) == 0 ? static_cast<int64_t>(n) : -1;
}

std::string Read(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[65536];
    size_t k;
    while ((k = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, k);
    fclose(f);
    return s;
}

int32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// What the files hold, read byte by byte without the store's own reader.
struct Found {
    std::string error;               // empty when every file is whole
    int64_t users = -1;              // operation of the users file
    std::map<int32_t, std::string> userIds;
    int64_t lastUser = -1;           // operation of the last-user file
    int64_t journal = -1;            // highest operation in the journal
};

Found Inspect(const std::string& dir) {
    Found f;
    std::string users = Read(dir + "DATA/USERS.VQX");
    const size_t record = 28 + kPayload;
    if (!users.empty()) {
        if (users.size() < 8 || users.compare(0, 4, "VQX\x1A", 4) != 0) return f.error = "users file: no header", f;
        int32_t count = Le32(users, 4);
        // The records may be followed by the mark of the ids given (8 bytes).
        bool marked = count >= 1 && users.size() == 8 + count * record + 8 &&
                      users.compare(8 + count * record, 4, "IDS\x1A", 4) == 0;
        if (count < 1 || (users.size() != 8 + count * record && !marked))
            return f.error = "users file: " + std::to_string(users.size()) + " bytes for " + std::to_string(count) + " users", f;
        for (int32_t i = 0; i < count; ++i) {
            const unsigned char* r = reinterpret_cast<const unsigned char*>(users.data()) + 8 + i * record;
            int64_t n = StampOf(r + 28, kPayload, 0);
            if (n < 0) return f.error = "users file: record " + std::to_string(i) + " is not whole", f;
            if (f.users >= 0 && n != f.users) return f.error = "users file: records of operations " + std::to_string(f.users) + " and " + std::to_string(n), f;
            f.users = n;
            f.userIds[Le32(users, 8 + i * record + 24)] = reinterpret_cast<const char*>(r);
        }
    } else if (access((dir + "DATA/USERS.VQX").c_str(), F_OK) == 0) {
        return f.error = "users file: empty", f;
    }

    std::string last = Read(dir + "LASTUSER.DAT");
    if (!last.empty()) {
        if (last.size() != 24 + kPayload) return f.error = "last-user file: " + std::to_string(last.size()) + " bytes", f;
        f.lastUser = StampOf(reinterpret_cast<const unsigned char*>(last.data()) + 24, kPayload, 1);
        std::string name = "P" + std::to_string(f.lastUser);
        if (f.lastUser < 0 || last.compare(0, name.size() + 1, name.c_str(), name.size() + 1) != 0 || Le32(last, 20) != kPayload)
            return f.error = "last-user file: not whole", f;
    } else if (access((dir + "LASTUSER.DAT").c_str(), F_OK) == 0) {
        return f.error = "last-user file: empty", f;
    }

    std::string j = Read(dir + "DATA/USERS.DAT");
    if (!j.empty()) {
        if (j.size() < 4 || j.compare(0, 4, "DAT\x1A", 4) != 0) return f.error = "journal: no header", f;
        size_t at = 4;
        std::map<int32_t, int64_t> lastOfUser;
        while (at < j.size()) {
            if (at + 12 > j.size()) return f.error = "journal: torn entry header", f;
            int32_t id = Le32(j, at), kind = Le32(j, at + 4), size = Le32(j, at + 8);
            if (kind != kKind || size != 16 || at + 12 + size > j.size()) return f.error = "journal: torn entry", f;
            int64_t n = StampOf(reinterpret_cast<const unsigned char*>(j.data()) + at + 12, 16, static_cast<uint32_t>(id));
            if (n < 0) return f.error = "journal: entry not whole", f;
            if (!f.userIds.count(id)) return f.error = "journal: entry of removed user " + std::to_string(id), f;
            if (lastOfUser.count(id) && lastOfUser[id] > n) return f.error = "journal: entries out of order", f;
            lastOfUser[id] = n;
            if (n > f.journal) f.journal = n;
            at += 12 + size;
        }
    }
    return f;
}

void Say(const std::string& line) {
    std::string l = line + "\n";
    if (write(1, l.data(), l.size()) != static_cast<ssize_t>(l.size())) exit(3);
}

int Run(const std::string& dir) {
    Found f = Inspect(dir);
    if (!f.error.empty()) {
        fprintf(stderr, "store_driver: %s\n", f.error.c_str());
        return 1;
    }
    int64_t n = std::max(std::max(f.users, f.lastUser), f.journal) + 1;
    Say("start " + std::to_string(n));
    TDataFile store(dir.c_str(), kPayload);
    for (;; ++n) {
        Op op = OpOf(n);
        if (op == Delete && store.count <= kMaxUsers / 2) op = StoreAll;
        Bytes payload = Stamp(n, kPayload, 0);
        switch (op) {
        case AddUser:
            store.AddUser(("P" + std::to_string(n)).c_str(), payload.data());
            if (store.count > kMaxUsers) {
                // The oldest goes, with its journal entries first.
                std::string oldest = TDataFile::RecordName(store.First()->data);
                store.PurgeJournal(oldest.c_str());
                store.RemoveUser(oldest.c_str());
            }
            [[fallthrough]];
        case StoreAll:
            for (TElement* e = store.First(); e; e = e->next) store.StorePayload(TDataFile::RecordName(e->data), payload.data());
            store.Save();
            break;
        case Delete: {
            std::string victim = TDataFile::RecordName(store.At(static_cast<int32_t>(n % store.count))->data);
            store.PurgeJournal(victim.c_str());
            store.RemoveUser(victim.c_str());
            for (TElement* e = store.First(); e; e = e->next) store.StorePayload(TDataFile::RecordName(e->data), payload.data());
            store.Save();
            break;
        }
        case LastUser:
        case LastUserAgain: {
            std::string name = "P" + std::to_string(n);
            Bytes settings = Stamp(n, kPayload, 1);
            SaveLastUserTo((dir + "LASTUSER.DAT").c_str(), name.c_str(), settings.data(), kPayload);
            break;
        }
        case Append:
            if (!store.First()) break;
            store.SetCurrentUser(TDataFile::RecordName(store.At(static_cast<int32_t>(n % store.count))->data));
            for (int i = 0; i < 5; ++i) {
                Bytes entry = Stamp(n, 16, static_cast<uint32_t>(store.currentUserId));
                store.AppendJournal(kKind, entry.data(), 16);
            }
            break;
        default:
            break;
        }
        Say("done " + std::to_string(n));
    }
}

int Check(const std::string& dir, const std::string& outputPath) {
    Found f = Inspect(dir);
    if (!f.error.empty()) {
        printf("%s\n", f.error.c_str());
        return 1;
    }
    // The driver's report: where it started and the last operation it finished.
    std::string out = Read(outputPath);
    int64_t start = -1, done = -1;
    size_t at = 0;
    while (at < out.size()) {
        size_t nl = out.find('\n', at);
        if (nl == std::string::npos) break;   // cut off by the kill
        long long v;
        if (sscanf(out.c_str() + at, "start %lld", &v) == 1) start = v;
        if (sscanf(out.c_str() + at, "done %lld", &v) == 1) done = v;
        at = nl + 1;
    }
    if (start < 0) {
        printf("killed before it started\n");
        return 0;
    }
    if (done < 0) done = start - 1;
    int64_t running = done + 1;   // the operation under way at the kill

    // Each file holds the last finished operation that wrote it, or the one under way.
    struct File {
        const char* name;
        int64_t found;
        bool (*writes)(int64_t);
    } files[] = {{"users file", f.users, WritesUsers}, {"last-user file", f.lastUser, WritesLastUser}};
    std::string verdict = "between operations";
    for (const File& file : files) {
        int64_t last = -1;
        for (int64_t n = done; n >= 0 && last < 0; --n)
            if (file.writes(n)) last = n;
        bool underWay = file.writes(running);
        if (file.found == last) {
            if (underWay) verdict = std::string(file.name) + " old";
        } else if (underWay && file.found == running) {
            verdict = std::string(file.name) + " new";
        } else {
            printf("%s holds operation %lld; the last finished was %lld, under way %lld\n", file.name,
                   static_cast<long long>(file.found), static_cast<long long>(last), static_cast<long long>(running));
            return 1;
        }
    }
    printf("%s\n", verdict.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (argc == 3 && cmd == "run") return Run(std::string(argv[2]) + "/");
    if (argc == 4 && cmd == "check") return Check(std::string(argv[2]) + "/", argv[3]);
    fprintf(stderr, "usage: store_driver run DIR | check DIR OUTPUT\n");
    return 2;
}
