// The users file: loaded, changed (a user added, one changed, one removed)
// and saved again while another copy of the program has meanwhile written a
// different file. The input holds both files: a 16-bit length, the file this
// copy loads, then the file found on disk at the save.
#include <string>

#include "base/datafile.h"
#include "fuzzsupport.h"

namespace {

const int32_t kRecordSize = 160;
const char kNewUser[] = "Fuzzling";

// The ids of every user, and whether `name` has an id no other user has.
bool HasOwnId(const TDataFile& store, const char* name, int32_t* id) {
    unsigned char* record = store.FindUser(name);
    if (!record) return false;
    *id = TDataFile::RecordId(record);
    int same = 0;
    for (TElement* e = store.First(); e; e = e->next) same += TDataFile::RecordId(e->data) == *id;
    return same == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t firstSize = data[0] | data[1] << 8;
    if (firstSize > size - 2) firstSize = size - 2;
    const uint8_t* first = data + 2;
    const uint8_t* second = first + firstSize;
    size_t secondSize = size - 2 - firstSize;

    const std::string& folder = ScratchFolder();
    const std::string usersPath = folder + "DATA/USERS.VQX";
    TDataFile probe(folder.c_str(), kRecordSize);   // makes DATA/
    PutFile(usersPath, first, firstSize);

    TDataFile store(folder.c_str(), kRecordSize);
    unsigned char payload[kRecordSize] = {1, 2, 3};
    std::string firstName = store.First() ? TDataFile::RecordName(store.First()->data) : "";
    std::string secondName = store.count > 1 ? TDataFile::RecordName(store.At(1)->data) : "";
    bool added = !store.FindUser(kNewUser);
    store.AddUser(kNewUser, payload);
    int32_t id = 0;
    if (added) {
        // A new user never shares an id, and ids are positive.
        FUZZ_CHECK(HasOwnId(store, kNewUser, &id));
        FUZZ_CHECK(id > 0);
    }
    store.StorePayload(firstName.c_str(), payload);
    if (secondName != kNewUser) store.RemoveUser(secondName.c_str());
    store.SetCurrentUser(kNewUser);

    if (secondSize > 0) PutFile(usersPath, second, secondSize);
    // When the other copy stored the same name, the merge keeps its id.
    bool theirs = TDataFile(folder.c_str(), kRecordSize).FindUser(kNewUser) != nullptr;
    store.Save();
    TDataFile reread(folder.c_str(), kRecordSize);
    FUZZ_CHECK(reread.count == store.count);
    if (added && !theirs) {
        int32_t after = 0;
        FUZZ_CHECK(HasOwnId(reread, kNewUser, &after));
        FUZZ_CHECK(after > 0);
        FUZZ_CHECK(store.currentUserId == after);
    }
    return 0;
}
