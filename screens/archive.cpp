/*
 * Runs a chain of steps that each open a child dialog and finish on a later event. A menu command
 * clears the chosen name, opens the pupil picker and notes the command in pendingAction; once the
 * picker has filled in a name, the next event writes that pupil's report and shows it, or asks
 * before printing or deleting. The question's answer comes back through confirmAnswer in the same
 * way. The report file belongs to this dialog until it is unlinked, at the latest in the
 * destructor.
 */
#include "screens/archive.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/display.h"
#include "core/event.h"
#include "base/dstring.h"
#include "game/model/activitylog.h"
#include "platform/config.h"
#include "platform/desktop.h"
#include "platform/textids.h"
#include "screens/classoverview.h"
#include "screens/menucommands.h"
#include "screens/minibrowser.h"
#include "screens/profiledialog.h"
#include "ui/htmlviewer.h"
#include "ui/menuline.h"
#include "ui/stddialogs.h"

TArchiveDialog::TArchiveDialog(void* /*settings*/, uint32_t size, TJournalFormatter f)
    : TDialog(100, 100, 200, 200, 0), recordSize(size), formatter(f) {
    auto S = ScaleToScreen;
    x1 = S(350);
    y1 = S(200);
    x2 = S(620);
    y2 = S(372);   // room for the class overview's line
    PlaceCloseButton();
    TMenuLine* first = nullptr;
    const int commands[] = {kCmdShowReport, kCmdPrintReport, kCmdDeleteLog, kCmdClassOverview};
    // Texts 1 to 4 of group 9 match the commands by position, so a new entry goes into both in the
    // same order. The lines start at 40, 70, 100 and 130 units and the last ends at 159, inside
    // the dialog's height of 172.
    for (int i = 0; i < 4; ++i) {
        TRect q;
        RelativeRect(&q, S(5), S(40 + 30 * i), -S(5), S(40 + 30 * i + 29));
        TMenuLine* line = new TMenuLine(q.x1, q.y1, q.x2, q.y2, GetText(9, 1 + i), -1, commands[i], 0);
        Insert(line);
        if (!first) first = line;
    }
    SelectControl(first);
}

TArchiveDialog::~TArchiveDialog() {
    RemoveReport();
}

void TArchiveDialog::RemoveReport() {
    // The path stays set after the file is gone, so a later call just tries again and its failure
    // is ignored.
    if (!reportPath.empty()) unlink(reportPath.c_str());
}

void TArchiveDialog::Message(const char* title, const char* text) {
    OpenChild(new TMessageDialog(ScaleToScreen(320), ScaleToScreen(240), title, text, 0));
}

void TArchiveDialog::Ask(int question, int32_t pending) {
    // Only 1 counts as yes, so a question closed without an answer neither prints nor deletes.
    confirmAnswer = 0;
    std::string text = std::string(GetText(9, question)) + " " + chosenName + "?";
    OpenChild(new TQueryDialog(ScaleToScreen(320), ScaleToScreen(240), text.c_str(), &confirmAnswer, 0));
    pendingAction = pending;
}

// The action chosen, on the first pass after the picker or the question
// before it has closed.
void TArchiveDialog::RunPending() {
    int32_t action = pendingAction;
    // Cleared before the switch because Ask sets the next pending action from inside it; clearing
    // afterwards would lose the question's answer.
    pendingAction = kNothingPending;
    switch (action) {
    case kCmdShowReport:
    case kCmdPrintReport:
    case kCmdDeleteLog: {
        std::string failure;
        {
            TDataFile store(static_cast<int32_t>(recordSize));
            TReportState state;
            reportMade = store.ExportJournal(chosenName.c_str(), &reportPath, formatter, &state, &failure,
                                             FinishReport) ? 1 : 0;
        }
        if (!reportMade) {
            RemoveReport();
            Message(GetText(kTextPleaseNote), GetText(kTextNoRecords));
            return;
        }
        // The report could not be written: say so, and neither show nor
        // print a file that may be an older report (a deletion needs none).
        if (!failure.empty() && action != kCmdDeleteLog) {
            Message(GetText(kTextPleaseNote), (std::string(GetText(kTextReportNotWritten)) + " " + failure).c_str());
            return;
        }
        auto S = ScaleToScreen;
        if (action == kCmdShowReport) {
            // The file stays while the browser may copy it to the clipboard.
            OpenChild(new TMiniBrowser(S(30), S(30), S(610), S(450), chosenName.c_str(), reportPath.c_str(), PlainText | CopyAndSave));
        } else if (action == kCmdPrintReport) {
            Ask(10, kPrintAsked);
        } else {
            RemoveReport();   // it only told whether there are entries
            Ask(11, kDeleteAsked);
        }
        break;
    }
    case kPrintAsked:
        if (confirmAnswer == 1) {
            TStringList lines;
            // Read into memory first, as the file is removed below whatever the answer.
            lines.LoadLines(reportPath.c_str());
            if (!PrintTextFile(lines, chosenName.c_str())) Message(GetText(kTextPleaseNote), GetText(kTextNoPrinter));
        }
        RemoveReport();
        break;
    case kDeleteAsked:
        if (confirmAnswer == 1) {
            TDataFile store(static_cast<int32_t>(recordSize));
            // Zeroed so that an old error is not reported as the reason; a failure that sets no
            // errno is shown as EIO.
            errno = 0;
            if (!store.PurgeJournal(chosenName.c_str())) {
                std::string why = strerror(errno ? errno : EIO);
                Message(GetText(kTextPleaseNote), (std::string(GetText(kTextLogNotDeleted)) + " " + why).c_str());
            }
        }
        break;
    }
}

void TArchiveDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    // An empty name means that no pupil has been picked, be the picker still open or left without
    // a choice, so nothing runs.
    if (pendingAction != kNothingPending && !chosenName.empty()) RunPending();
    if (e->command == kCmdClassOverview) {
        OpenChild(new TClassOverviewDialog(static_cast<int32_t>(recordSize)));
        return;
    }
    if (e->command != kCmdShowReport && e->command != kCmdPrintReport && e->command != kCmdDeleteLog) return;
    chosenName.clear();
    int32_t users;
    {
        TDataFile store(static_cast<int32_t>(recordSize));
        users = store.count;
    }
    if (users == 0) {
        Message(GetText(kTextPleaseNote), GetText(kTextNoUsersYet));
        return;
    }
    auto S = ScaleToScreen;
    OpenChild(new TSelectUserDialog(S(120), S(30), S(520), S(450), GetText(9, e->command - 29), &chosenName,
                                    recordSize));
    pendingAction = e->command;
}
