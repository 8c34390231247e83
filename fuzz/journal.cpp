// The journal: every user's report, then one user's entries purged. The
// first input byte picks the user to purge; the rest is the journal. After
// the purge that user has no entries left and every other report reads
// exactly as before.
#include <string>
#include <vector>

#include "base/datafile.h"
#include "fuzzsupport.h"
#include "game/model/activitylog.h"
#include "platform/config.h"
#include "tools/lib/strcompiler.h"

namespace {

const int32_t kRecordSize = 160;
const char* const kUsers[] = {"Ann", "Ben", "Cid"};   // ids 1, 2, 3

std::vector<unsigned char> strings;

std::string Report(TDataFile& store, const char* name, bool* met) {
    std::string path;
    *met = store.ExportJournal(name, &path, FormatRecord, nullptr);
    return path.empty() ? std::string() : GetFile(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The report texts, so that the formatter's lines are not empty.
    std::string error;
    if (!CompileStrings("4\t26\tLevel\n12\t0\tLeft\n12\t1\tStarted\n12\t7\tAnswer\n12\t8\tTime\n"
                        "12\t9\tButtons\n12\t10\tUnknown record\n",
                        "fuzz", strings, error))
        abort();
    SetStringTable(strings.data(), strings.size());
    TDataFile store(ScratchFolder().c_str(), kRecordSize);
    for (const char* name : kUsers) store.AddUser(name, nullptr);
    store.Save();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string& folder = ScratchFolder();
    PutFile(folder + "DATA/USERS.DAT", data + 1, size - 1);
    TDataFile store(folder.c_str(), kRecordSize);
    FUZZ_CHECK(store.count == 3);
    const char* victim = kUsers[data[0] % 3];

    std::string before[3];
    bool met;
    for (int u = 0; u < 3; ++u) before[u] = Report(store, kUsers[u], &met);
    store.PurgeJournal(victim);
    for (int u = 0; u < 3; ++u) {
        std::string after = Report(store, kUsers[u], &met);
        if (kUsers[u] == victim) {
            FUZZ_CHECK(!met && after.empty());
        } else {
            FUZZ_CHECK(after == before[u]);
        }
    }
    // A new entry after whatever is there.
    store.SetCurrentUser(victim);
    int32_t answer = 42;
    store.AppendJournal(LogKindAnswer, &answer, 4);
    return 0;
}
