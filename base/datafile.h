// The user data store: one fixed-size record per user (USERS.VQX) and the
// activity journal (USERS.DAT), both in <data folder>DATA/.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "base/element.h"
#include "base/folder.h"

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
// RecordBytes() = 28 + recordSize bytes: name (24 bytes, NUL-terminated, at
// most 23 characters, matched ignoring ASCII case), id (int32 LE, unique,
// never 0), payload (recordSize bytes, opaque here).
//
// USERS.VQX: 'V' 'Q' 'X' 0x1A, record count (int32 LE), the records.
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
    // payload); a name longer than 23 characters is cut. Nothing when the
    // name exists (in any letter case) or is empty. Its id is 1 + the highest
    // id; when the highest is INT32_MAX, the smallest positive id no user has,
    // so ids never overflow and never repeat.
    void AddUser(const char* name, const void* payload);
    void StorePayload(const char* name, const void* payload);
    void RemoveUser(const char* name);
    void SetCurrentUser(const char* name);
    // Appends (currentUserId, kind, size, data) when journalEnabled and a
    // current user is set. Appends are whole or not at all.
    void AppendJournal(int32_t kind, const void* data, int32_t size);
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

    void Init(const char* folder, int32_t size);
    Touched* FindTouched(const std::string& key);
    void Touch(const char* name, Change change);
    // Reads USERS.VQX into `into`; false when it is missing or foreign.
    bool ReadUsers(TList& into) const;
    TElement* FindElement(const char* name) const;
};
