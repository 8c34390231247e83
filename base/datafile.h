// The user data store: one fixed-size record per user (USERS.VQX) and the
// activity journal (USERS.DAT), both in <data folder>DATA/.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "base/element.h"
#include "base/folder.h"

struct stat;

// Turns one journal entry into a report line, written to the report
// unchanged; nothing for no line.
typedef std::optional<std::string> (*TJournalFormatter)(int32_t kind, const unsigned char* data, int32_t size,
                                                        void* arg);
// The report's last lines, after the user's last entry, for a formatter
// that keeps a running state in `arg`; nothing for none.
typedef std::optional<std::string> (*TJournalFinisher)(void* arg);

// Sees one journal entry of any user, in file order.
typedef void (*TJournalVisitor)(int32_t id, int32_t kind, const unsigned char* data, int32_t size, void* arg);

// What a reading of the whole journal met.
enum class TJournalState {
    Missing,   // no journal (or not readable): no entries
    Foreign,   // not a journal: nothing read
    Whole,     // read to its end
    Damaged,   // an unreadable entry ended the reading; what came before was read
};

// Each element is a bare TElement whose data block is one user record of
// RecordBytes() = 28 + recordSize bytes: name (24 bytes, NUL-terminated),
// id (int32 LE, unique, never 0), payload (recordSize bytes, opaque here).
// A name is known by its first kNameLength characters, ignoring case: that is
// all the main menu and the last-user file hold, so a longer name in a file
// from elsewhere is still found by its cut form.
//
// USERS.VQX: 'V' 'Q' 'X' 0x1A, record count (int32 LE), the records, and,
// when an id above every stored one was given (its user since removed),
// 'I' 'D' 'S' 0x1A and that id (int32 LE). Readers of the records alone stop
// before that mark: it is shorter than a record.
// USERS.DAT: 'D' 'A' 'T' 0x1A, then entries: user id, kind, payload size
// (int32 LE each), payload.
//
// Several copies of the program may share the folder. Every operation that
// touches the files holds a lock on DATA/USERS.LCK (shared to read, exclusive
// to append or rewrite), and rewrites go through a temporary file renamed
// over the old one, so a crash leaves the old or the new file.
//
// Records change only in memory until Save(). Save() merges rather than
// overwrites: under the exclusive lock it re-reads USERS.VQX, drops the users
// removed here, takes the payload of every user added or changed here since
// the last Load/Save (a user added here whose name another copy stored
// meanwhile keeps that copy's id), appends the users added here that the file
// lacks (keeping their id when it is free, else a new id as AddUser gives), and
// takes every other user as it is on disk. The merged list is written and
// becomes the list in memory; the current user's id follows its name. When
// USERS.VQX is missing or foreign, the list in memory is written as it is.
//
// An id is never given twice: a new user's id is above the highest id the
// users file holds or has held (its mark) and the highest id in the journal
// (records of a pupil whose profile was lost or never stored), decided under
// the lock when the user is saved.
//
// Files read are untrusted: a count larger than the file, or a journal entry
// with a negative size or running past the end, ends reading there; what was
// read before is kept. Write errors are not reported.
class TDataFile : public TList {
public:
    std::string usersPath;         // DATA/USERS.VQX
    std::string journalPath;       // DATA/USERS.DAT
    std::string tempPath;          // DATA/TEMP.TMP, the journal being rewritten
    std::string exportPath;        // DATA/LAST.TXT, the last report
    int32_t currentUserId = 0;     // whose entries AppendJournal writes; 0 none
    int32_t recordSize = 0;        // payload bytes per user
    int32_t storedCount = 0;       // record count as last read or written
    uint8_t journalEnabled = 1;
    std::string lockPath;          // DATA/USERS.LCK
    int32_t highWater = 0;         // highest id the users file had given when read or written

    static constexpr int kNameLength = 20;   // characters of a name that count

    // What went wrong or was mended in the files, for the screen that tells
    // the teacher (the store itself shows nothing).
    enum NoticeKind {
        JournalNotWritten,   // an entry could not be appended; `error` says why
        UserNotStored,       // the users file could not be written; `error` says why
        JournalCut,          // a torn last entry was cut off before appending
        JournalSetAside,     // an unreadable journal was renamed to `file`; a new one began
    };
    struct Notice {
        NoticeKind kind;
        int error;          // errno, or 0
        std::string file;   // JournalSetAside: the name it was kept under
    };
    // The notices since the last call, oldest first.
    std::vector<Notice> TakeNotices();

    // Under DataFolder().
    explicit TDataFile(int32_t recordSize) : TDataFile(DataFolder(), recordSize) {}
    // Under `folder` (a prefix ending in '/', or "" for the current folder).
    TDataFile(const char* folder, int32_t recordSize);
    ~TDataFile() override;

    int32_t RecordBytes() const { return 28 + recordSize; }

    void Load();
    // True when USERS.VQX now holds the list (false: the old file is kept).
    bool Save();
    // The record bytes of the first user whose name matches, or null.
    unsigned char* FindUser(const char* name) const;
    // New user with a copy of recordSize payload bytes (zeros for a null
    // payload); a name longer than kNameLength characters is cut. Nothing
    // when the name exists (in any letter case) or is empty. Its id is 1 +
    // the highest of: the ids here, highWater and the journal's ids; when
    // that is INT32_MAX, the smallest positive id neither a user nor the
    // journal has, so ids never overflow. Save() may still raise it above
    // what another copy gave meanwhile.
    void AddUser(const char* name, const void* payload);
    void StorePayload(const char* name, const void* payload);
    void RemoveUser(const char* name);
    void SetCurrentUser(const char* name);
    // Appends (currentUserId, kind, size, data) when journalEnabled and a
    // current user is set. Appends are whole or not at all. Before the
    // first append, and whenever the file changed since, the journal is
    // checked when the lock is held: a torn last entry (a few bytes from a
    // write cut short) is cut off; a file that does not start as a journal,
    // or whose unreadable rest is longer than a torn entry, is renamed aside
    // (never deleted) and a new journal holding its readable entries is
    // begun. False when nothing could be written (a notice says why).
    bool AppendJournal(int32_t kind, const void* data, int32_t size);
    // Writes the report of one user's entries to exportPath; *exportPathOut
    // (when given) receives exportPath.
    // True when the user had at least one entry, whether or not the report
    // could be written. When it could not (a full disk, a read-only folder),
    // *failure (when given) says why, *exportPathOut is emptied and no
    // earlier report is left at exportPath where it can be removed: a stale
    // report must never pass for this one. *failure is empty on success.
    // `finish`, when given, adds the last lines of a report that met the user.
    bool ExportJournal(const char* name, std::string* exportPathOut, TJournalFormatter formatter, void* arg,
                       std::string* failure = nullptr, TJournalFinisher finish = nullptr);
    // Removes every entry of that user; other entries keep their order. Bytes
    // after an unreadable entry are kept as they are. False when the journal
    // could not be rewritten (it is then unchanged); true otherwise, also
    // when there was nothing to remove.
    bool PurgeJournal(const char* name);
    // Every entry of every user, in one pass under a shared lock.
    TJournalState ReadJournal(TJournalVisitor visit, void* arg) const;

    // Names of all users in store order, appended to `names` as dstrings.
    void ListNames(TStringList& names) const;

    // Access to the parts of a user record.
    static const char* RecordName(const unsigned char* record) {
        return reinterpret_cast<const char*>(record);
    }
    static int32_t RecordId(const unsigned char* record);
    static unsigned char* RecordPayload(unsigned char* record) { return record + 28; }

private:
    // What this copy did to a user since the last Load/Save.
    enum Change { Added, Changed, Removed, Replaced };
    struct Touched {
        std::string key;   // lower-case name
        Change change;
    };
    std::vector<Touched> touched;
    std::string currentUserName;
    std::vector<Notice> notices;
    // The journal as far as it is known to hold whole entries (file identity
    // and size), so that appends check only what others added since.
    // A file renamed over it may reuse the inode: the header of the last
    // entry must still be where it was.
    unsigned long long checkedDevice = 0, checkedInode = 0;
    long long checkedEnd = 0;
    long long checkedTailAt = 0;          // offset of that last entry, 0 when none
    unsigned char checkedTail[12] = {};   // its header

    void Init(const char* folder, int32_t size);
    Touched* FindTouched(const std::string& key);
    void Touch(const char* name, Change change);
    // Reads USERS.VQX into `into`; false when it is missing or foreign.
    // `mark` (when given) receives the highest id it holds or has held.
    bool ReadUsers(TList& into, int32_t* mark = nullptr) const;
    // The highest user id in the journal's readable entries (0 for none);
    // `ids` (when given) receives all of them. Takes no lock.
    int32_t JournalHighestId(std::vector<int32_t>* ids) const;
    // Removes temporary files of stores that were killed: all of them when
    // `locked` (a live store would hold the lock), else only old ones.
    void RemoveStaleTemps(bool locked) const;
    // Brings the journal open as `fd` back to whole entries (see
    // AppendJournal): kMended, kReopen (it was renamed aside: open the
    // journal again) or kCannotMend (a notice says why).
    int MendJournal(int fd);
    // The journal open as `fd` (-1: the caller fills checkedTail) is whole
    // up to `end`, its last entry starting at `lastEntry`.
    void RememberChecked(int fd, const struct stat& st, long long end, long long lastEntry);

    TElement* FindElement(const char* name) const;
};
