/*
 * Binds three check boxes to the demoFamilies flags and guards both ways out. HandleEvent looks at
 * the close and start commands before TDialog does, so a refused start is cleared before the base
 * class handles the event.
 */
#include "settings/familydialog.h"

#include "core/event.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/textids.h"
#include "settings/dialoglayout.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "settings/startcheck.h"
#include "ui/button.h"
#include "ui/selector.h"

TFamilyDialog::TFamilyDialog(int ax1, int ay1, int ax2, int ay2) : TDialog(ax1, ay1, ax2, ay2, 0) {
    // The button asks instead of closing directly, so HandleEvent can reset demoMode before it
    // posts the real close command.
    if (closeButton) closeButton->command = kCmdCloseRequest;
    families = InsertScaled<TCheckBoxes>(
        this, 20, 40, -20, -75, GetText(4, 43), 0u, currentSettings.demoFamilies,
        NewItem(GetText(4, 44), -1, NewItem(GetText(4, 45), -1, NewItem(GetText(4, 46), -1))));
    Open();
    SelectControl(families);
    start = InsertScaled<TTextButton>(this, 20, -60, -20, -20, GetText(kTextPlay), static_cast<int>(SDLK_F10),
                                      static_cast<int>(kCmdStartGame), CenterText | CenterVertically);
}

void TFamilyDialog::HandleEvent(TEvent* e) {
    if (e->command == kCmdCloseRequest) {
        demoMode = 0;
        PostCommand(kCmdCloseDialog);
    }
    if (e->command == kCmdStartGame && !AnyDemoFamily(currentSettings)) {
        OpenRefusal(this, kTextNoFamily);
        // Without this the start command would still reach TDialog::HandleEvent below.
        ClearCommand(e);
    }
    TDialog::HandleEvent(e);
}
