/*
 * Offers three radio buttons bound to level1Stretch and a start button that also answers to F10.
 * HandleEvent notes the level in the caller's byte and leaves the start command uncleared for the
 * base class.
 */
#include "settings/level1dialog.h"

#include "game/model/gamecommands.h"
#include "core/event.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/textids.h"
#include "settings/dialoglayout.h"
#include "ui/button.h"
#include "ui/selector.h"

TLevel1Dialog::TLevel1Dialog(int ax1, int ay1, int ax2, int ay2, uint8_t* chosen)
    : TDialog(ax1, ay1, ax2, ay2, 0), levelChosen(chosen) {
    stretch = InsertScaled<TRadioButtons>(
        this, 20, 40, -20, -75, "", 0u, &currentSettings.level1Stretch,
        NewItem(GetText(4, 48), -1, NewItem(GetText(4, 49), -1, NewItem(GetText(4, 50), -1))));
    Open();
    SelectControl(stretch);
    start = InsertScaled<TTextButton>(this, 20, -60, -20, -20, GetText(kTextPlay), static_cast<int>(SDLK_F10),
                                      static_cast<int>(kCmdStartGame), CenterText | CenterVertically);
}

void TLevel1Dialog::HandleEvent(TEvent* e) {
    // A null pointer skips the mark; otherwise the byte must outlive this dialog.
    if (e->command == kCmdStartGame && levelChosen) *levelChosen = 1;
    TDialog::HandleEvent(e);
}
