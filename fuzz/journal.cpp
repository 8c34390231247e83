// The journal: every user's report, then one user's entries purged. The
// first input byte picks the user to purge; the rest is the journal. After
// the purge that user has no entries left and every other report reads
// exactly as before. An entry appended then lands after the last whole
// entry, whatever the journal held: the journal reads whole to its end, the
// new entry last (a damaged one is kept aside, removed here).
#include <cstdio>
#include <string>
#include <vector>

#include "base/datafile.h"
#include "fuzzsupport.h"
#include "game/model/activitylog.h"
#include "game/model/classexport.h"
#include "game/model/classfigures.h"
#include "platform/config.h"
#include "tools/lib/strcompiler.h"

namespace {

const int32_t kRecordSize = 160;
const char* const kUsers[] = {"Ann", "Ben", "Cid"};   // ids 1, 2, 3

std::vector<unsigned char> strings;

std::string Report(TDataFile& store, const char* name, bool* met) {
    std::string path;
    TReportState state;
    *met = store.ExportJournal(name, &path, FormatRecord, &state, nullptr, FinishReport);
    return path.empty() ? std::string() : GetFile(path.c_str());
}

// The class overview's figures of whatever the journal holds: counts that
// add up, and a spreadsheet of them.
void Overview(const TDataFile& store) {
    TClassFigures figures;
    figures.Compute(store);
    for (const TPupilFigures& p : figures.pupils) {
        for (int op = 0; op < kOperationCount; ++op) {
            const TOperationFigures& f = p.operations[op];
            FUZZ_CHECK(f.rightFirstTry >= 0 && f.rightFirstTry <= f.exercises);
            FUZZ_CHECK(f.PercentRight() <= 100);
            long inWeeks = 0;
            for (const TWeekFigures& w : p.weeks) inWeeks += w.exercises[op];
            FUZZ_CHECK(inWeeks <= f.exercises);
        }
        for (size_t i = 1; i < p.weeks.size(); ++i) FUZZ_CHECK(p.weeks[i - 1].monday < p.weeks[i].monday);
    }
    FUZZ_CHECK(ClassCsv(figures).rfind("pupil,operation,", 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The report texts, so that the formatter's lines are not empty.
    std::string error;
    if (!CompileStrings("4\t26\tLevel\n12\t0\tLeft\n12\t1\tStarted\n12\t7\tAnswer\n12\t8\tTime\n"
                        "12\t9\tButtons\n12\t10\tUnknown record\n12\t11\tright\n12\t12\twrong\n"
                        "12\t13\tExercises\n12\t14\tright at once\n",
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
    Overview(store);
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
    FUZZ_CHECK(store.AppendJournal(LogKindAnswer, &answer, 4));
    std::string j = GetFile((folder + "DATA/USERS.DAT").c_str());
    FUZZ_CHECK(j.size() >= 4 + 16 && j.compare(0, 4, "DAT\x1A", 4) == 0);
    size_t at = 4, last = 0;
    while (at + 12 <= j.size()) {
        int32_t s = static_cast<int32_t>(static_cast<unsigned char>(j[at + 8]) |
                                         static_cast<unsigned char>(j[at + 9]) << 8 |
                                         static_cast<unsigned char>(j[at + 10]) << 16 |
                                         static_cast<uint32_t>(static_cast<unsigned char>(j[at + 11])) << 24);
        if (s < 0 || static_cast<size_t>(s) > j.size() - at - 12) break;
        last = at;
        at += 12 + static_cast<size_t>(s);
    }
    FUZZ_CHECK(at == j.size());
    FUZZ_CHECK(j.compare(last + 4, 12, std::string("\x07\0\0\0\x04\0\0\0\x2a\0\0\0", 12)) == 0);
    for (const TDataFile::Notice& n : store.TakeNotices())
        if (n.kind == TDataFile::JournalSetAside) std::remove((folder + "DATA/" + n.file).c_str());
    return 0;
}
