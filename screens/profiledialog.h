// The users dialog of the main menu (load, store, desktop icon, delete) and
// its list picker. The picker and the delete question answer later, so the
// dialog finishes an action on the first event after they have closed.
#pragma once
#include <cstdint>
#include <string>
#include "screens/menucommands.h"
#include "ui/dialog.h"

class TMenuLine;
class TListBox;
class TStringList;

class TProfileDialog : public TDialog {
public:
    // pendingAction while the delete question is open.
    static constexpr int32_t kAwaitingAnswer = 17;

    std::string chosenName;       // from the picker; empty: none
    char* nameBuffer = nullptr;   // the current user's name (24 bytes)
    void* settings = nullptr;     // the current settings record
    uint32_t recordSize = 0;
    int32_t pendingAction = 0;    // 0, a menu line's command, or kAwaitingAnswer
    uint8_t confirmAnswer = 0;
    TMenuLine* lines[4] = {};

    TProfileDialog(char* nameBuffer, void* settings, uint32_t recordSize);
    void HandleEvent(TEvent* e) override;

private:
    void FinishPending();
    void Store();
    void Message(const char* title, const char* text);
};

class TSelectUserDialog : public TDialog {
public:
    int32_t currentIndex = 0;     // 1-based row of the list box, 0 none
    std::string* result = nullptr;   // receives the chosen name
    TStringList* names = nullptr; // owned
    TListBox* listBox = nullptr;

    TSelectUserDialog(int x1, int y1, int x2, int y2, const char* title, std::string* result, uint32_t recordSize);
    ~TSelectUserDialog() override;
    void HandleEvent(TEvent* e) override;

private:
    bool chosen = false;   // Enter reaches both the list and the button
};
