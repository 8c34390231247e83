/*
 * Turns the stored class figures into a CSV file without opening a window, and returns the exit
 * status: 0 written, 1 not written, 2 no file name.
 */
#include "app/classcommand.h"

#include <cstdio>
#include <string>

#include "base/datafile.h"
#include "game/model/classexport.h"
#include "game/model/classfigures.h"
#include "game/model/usersettings.h"

int RunClassExport(const char* path) {
    if (!path || !*path) {
        fprintf(stderr, "dorva: %s needs the name of the file to write\n", kExportClassOption);
        return 2;
    }
    TClassFigures figures;
    {
        // The block destroys the store as soon as the figures are computed, before the export is
        // written.
        TDataFile store(static_cast<int32_t>(sizeof(UserSettings)));
        figures.Compute(store);
    }
    // A bad journal only warns: the export still runs and can return 0.
    if (figures.journal == TJournalState::Foreign)
        fprintf(stderr, "dorva: the journal is not readable; the file lists no exercises\n");
    else if (figures.journal == TJournalState::Damaged)
        fprintf(stderr, "dorva: the journal is damaged at its end; the file holds what comes before\n");
    std::string failure;
    switch (WriteExport(path, ClassCsv(figures), false, &failure)) {
    case TExportResult::Written:
        return 0;
    case TExportResult::Exists:
        fprintf(stderr, "dorva: %s exists and was left as it is; name a new file\n", path);
        return 1;
    case TExportResult::Failed:
        // Leaves the switch for the message below, which prints the reason in `failure`.
        break;
    }
    fprintf(stderr, "dorva: cannot write %s: %s\n", path, failure.c_str());
    return 1;
}
