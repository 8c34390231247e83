/*
 * Keeps the rectangle that menu dialogs share, paints the backdrop behind them and makes a menu's
 * close button ask first.
 */
#include "screens/menu.h"

#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "screens/menucommands.h"
#include "ui/uicommands.h"
#include "core/display.h"
#include "platform/screen.h"
#include "ui/button.h"

int menuX1 = 0, menuY1 = 0, menuX2 = 0, menuY2 = 0;

TRidiMenuContext::TRidiMenuContext() : TMenuContext(kCmdQuit) {
    int m = screenWidth / 64;
    menuX1 = m;
    menuY1 = m;
    menuX2 = screenWidth - m;
    menuY2 = screenHeight - m;
}

void TRidiMenuContext::Start() {
    if (!screen) return;
    screen->ResetClip();
    FillArea(0, 0, screen->width - 1, screen->height - 1, RolePixel(kRoleAccent));
}

// The rectangle is read here, so a TRidiMenuContext must exist before the first TMenu; until then
// all corners are 0.
TMenu::TMenu() : TDialog(menuX1, menuY1, menuX2, menuY2, 0) {
    if (closeButton) closeButton->command = kCmdCloseRequest;
}
