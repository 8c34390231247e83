// The results archive: for a pupil chosen from the list, the report of the
// activity journal shown in the browser, printed, or the pupil's journal
// entries deleted.
#pragma once
#include <cstdint>
#include <string>
#include "base/datafile.h"
#include "ui/dialog.h"

class TArchiveDialog : public TDialog {
public:
    // What waits for the picker or the question that is open.
    static constexpr int32_t kNothingPending = 0;
    static constexpr int32_t kPrintAsked = 17;  // the print question is open
    static constexpr int32_t kDeleteAsked = 40;  // the delete question is open
    // kCmdShowReport, kCmdPrintReport, kCmdDeleteLog: the picker is open

    std::string chosenName;       // from the picker; empty: none
    uint32_t recordSize = 0;
    int32_t pendingAction = kNothingPending;
    uint8_t confirmAnswer = 0;
    uint8_t reportMade = 0;       // the last report had at least one line
    TJournalFormatter formatter = nullptr;
    std::string reportPath;       // the report file while it is needed

    // `settings` is not used.
    TArchiveDialog(void* settings, uint32_t recordSize, TJournalFormatter formatter);
    // Removes the report file.
    ~TArchiveDialog() override;
    void HandleEvent(TEvent* e) override;

private:
    void Message(const char* title, const char* text);
    void Ask(int question, int32_t pending);
    void RemoveReport();
    void RunPending();
};
