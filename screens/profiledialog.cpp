/*
 * Loads, stores and deletes user profiles and makes desktop icons for them, with a picker for
 * choosing the user. Child dialogs answer later, so HandleEvent opens the picker, notes the
 * command in pendingAction and leaves the work to FinishPending, which runs on a later event once
 * chosenName is filled. Deleting goes through FinishPending twice: first to ask, then to act on
 * the answer. Storing needs no picker and runs at once. The data store is opened anew for each
 * step and closed before a further dialog opens.
 */
#include "screens/profiledialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "platform/textids.h"
#include "screens/menucommands.h"
#include "ui/uicommands.h"
#include "core/display.h"
#include "core/event.h"
#include "base/datafile.h"
#include "base/dstring.h"
#include "platform/config.h"
#include "platform/desktop.h"
#include "screens/profile.h"
#include "screens/savefailed.h"
#include "ui/button.h"
#include "ui/listbox.h"
#include "ui/menucontext.h"
#include "ui/menuline.h"
#include "ui/stddialogs.h"
#include "ui/statictext.h"

namespace {

// Desktop icons are made by the desktop services (false when none made one).
constexpr bool kIconsWired = true;
bool MakeDesktopIcon(const char* name, const char* description, const char* target) {
    return CreateDesktopIcon(name, description, target);
}

std::string Joined(const char* a, const char* b, const char* end = "") {
    return std::string(a) + " " + b + end;
}

}  // namespace

TProfileDialog::TProfileDialog(char* name, void* s, uint32_t size)
    : TDialog(100, 100, 200, 200, 0), nameBuffer(name), settings(s), recordSize(size) {
    auto S = ScaleToScreen;
    // The base class got placeholder corners. The real ones must be set before PlaceCloseButton
    // and RelativeRect, which work from them.
    x1 = S(350);
    y1 = S(200);
    x2 = S(620);
    y2 = S(370);
    PlaceCloseButton();
    for (int i = 0; i < 4; ++i) {
        TRect q;
        RelativeRect(&q, S(5), S(40 + 30 * i), -S(5), S(40 + 30 * i + 29));
        // Line i sends kCmdLoadUser + i, so codes 34 to 37 must stay consecutive and in the order
        // of texts 1 to 4: load, save, icon, delete.
        lines[i] = new TMenuLine(q.x1, q.y1, q.x2, q.y2, GetText(7, 1 + i), -1, kCmdLoadUser + i, 0);
        Insert(lines[i]);
    }
    if (!kIconsWired) lines[2]->state &= ~Enabled;
    SelectControl(lines[0]);
}

void TProfileDialog::Message(const char* title, const char* text) {
    OpenChild(new TMessageDialog(ScaleToScreen(320), ScaleToScreen(240), title, text, 0));
}

void TProfileDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    // Tested after the base class has handled the event. If the picker closes without a choice,
    // chosenName stays empty and the noted action is not carried out.
    if (pendingAction && !chosenName.empty()) FinishPending();
    switch (e->command) {
    case kCmdLoadUser:
    case kCmdDesktopIcon:
    case kCmdDeleteUser: {
        // Forgets the name from an earlier action, which would otherwise let the new one run
        // without a choice.
        chosenName.clear();
        int32_t users;
        {
            // The inner block closes the store before the picker opens its own.
            TDataFile store(recordSize);
            users = store.count;
        }
        if (users > 0) {
            auto S = ScaleToScreen;
            // The picker's title is the menu line's own text: command 36 gives text 3. Its '~' is
            // taken out by the picker.
            OpenChild(new TSelectUserDialog(S(120), S(30), S(520), S(450), GetText(7, e->command - 33), &chosenName,
                                            recordSize));
            pendingAction = e->command;
        } else {
            Message(GetText(kTextPleaseNote), GetText(kTextNoUsersYet));
        }
        break;
    }
    case kCmdSaveUser:
        Store();
        break;
    default:
        break;
    }
}

void TProfileDialog::Store() {
    if (NameIsBlank(nameBuffer)) {
        Message(GetText(kTextPleaseNote), GetText(kTextTypeNameFirst));
        return;
    }
    bool saved;
    {
        TDataFile store(recordSize);
        // A name already in the store has its settings replaced without a question; a new name
        // gets a new record.
        if (store.FindUser(nameBuffer)) store.StorePayload(nameBuffer, settings);
        else store.AddUser(nameBuffer, settings);
        saved = store.Save();
    }
    if (saved) Message(GetText(7, 11), nameBuffer);
    else ReportSaveFailure(this);
}

void TProfileDialog::FinishPending() {
    switch (pendingAction) {
    case kAwaitingAnswer:
        // Cleared before any message opens, so that the next event doesn't run the action again.
        pendingAction = 0;
        if (confirmAnswer == 1) {
            bool saved;
            {
                TDataFile store(recordSize);
                store.PurgeJournal(chosenName.c_str());
                store.RemoveUser(chosenName.c_str());
                saved = store.Save();
            }
            if (!saved) ReportSaveFailure(this);
        }
        break;
    case kCmdLoadUser: {
        pendingAction = 0;
        // When the user isn't found, LoadProfile leaves both buffers alone, so the current user
        // stays in force and no message appears.
        bool found = LoadProfile(chosenName.c_str(), nameBuffer, settings, static_cast<int32_t>(recordSize)) == 1;
        // The main menu below shows the new name and values at once.
        if (below) below->Idle();
        RedrawDialogs(ownerContext);
        if (found) Message(GetText(7, 10), nameBuffer);
        break;
    }
    case kCmdDesktopIcon: {
        pendingAction = 0;
        std::string icon = Joined(GetText(7, 15), chosenName.c_str());
        if (MakeDesktopIcon(icon.c_str(), GetText(7, 17), chosenName.c_str())) Message(GetText(7, 14), chosenName.c_str());
        else Message(GetText(kTextPleaseNote), GetText(kTextIconNotMade));
        break;
    }
    case kCmdDeleteUser: {
        // Only an answer of 1 deletes, so the question starts from 0 and an old answer can't
        // count.
        confirmAnswer = 0;
        std::string question = Joined(GetText(7, 12), chosenName.c_str(), "?");
        OpenChild(new TQueryDialog(ScaleToScreen(320), ScaleToScreen(240), question.c_str(), &confirmAnswer, 0));
        // chosenName is kept, since the second pass needs it to know whom to remove.
        pendingAction = kAwaitingAnswer;
        break;
    }
    default:
        pendingAction = 0;
        break;
    }
}

TSelectUserDialog::TSelectUserDialog(int ax1, int ay1, int ax2, int ay2, const char* title, std::string* res,
                                     uint32_t recordSize)
    : TDialog(ax1, ay1, ax2, ay2, 0), result(res) {
    auto S = ScaleToScreen;
    std::string plain;
    for (const char* p = title ? title : ""; *p; ++p)
        if (*p != '~') plain += *p;
    TRect q;
    RelativeRect(&q, S(20), S(20), -S(20), S(40));
    Insert(new TStaticText(q.x1, q.y1, q.x2, q.y2, plain.c_str(), CenterText | CenterVertically));
    names = new TStringList();
    {
        TDataFile store(static_cast<int32_t>(recordSize));
        store.ListNames(*names);
    }
    RelativeRect(&q, S(20), S(60), -S(20), -S(80));
    listBox = new TListBox(q.x1, q.y1, q.x2, q.y2, 0, &currentIndex, names);
    Insert(listBox);
    // Starts on the first row, so that Enter at once picks the first user.
    if (names->count > 0) listBox->SetCurrent(1);
    SelectControl(listBox);
    // Centres a button 200 units wide: with unscaled corners 120 and 520 the middle is 320 and the
    // button runs from 220 to 420. RelativeRect supplies just its top and bottom.
    int half = S(200) / 2, mid = (x1 + x2) / 2;
    RelativeRect(&q, 0, -S(60), 0, -S(20));
    Insert(new TTextButton(mid - half, q.y1, mid + half, q.y2, GetText(kTextOk), SDLK_RETURN, kCmdAccept,
                           CenterText | CenterVertically));
}

TSelectUserDialog::~TSelectUserDialog() { delete names; }

void TSelectUserDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    // One Enter can bring kCmdAccept twice; the flag lets just the first post the close command.
    if (e->command != kCmdAccept || chosen) return;
    chosen = true;
    // Rows count from 1, names from 0, so row 3 takes name 2. With no row the result stays as it
    // was.
    if (currentIndex != 0 && result) {
        *result = names->StringAt(currentIndex - 1);
    }
    PostCommand(kCmdCloseDialog);
}
