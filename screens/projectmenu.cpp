/*
 * Shows the title page with its pictures, text lines, help and enter buttons, and a heading drawn
 * in a font of its own. The context fills the screen, opens the dialog and gives way to the main
 * menu when the enter button sends kCmdStartGame. The dialog handles help and closing itself: help
 * opens the browser over it, and a close request opens a question whose answer lands in
 * quitAnswer. A later event sees that answer and posts kCmdQuit.
 */
#include "screens/projectmenu.h"

#include <unistd.h>

#include "core/commands.h"
#include "generated/archivegroups.h"
#include "game/model/gamecommands.h"
#include "screens/menucommands.h"
#include "ui/uicommands.h"
#include "core/display.h"
#include "core/event.h"
#include "base/fatal.h"
#include "platform/config.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/screen.h"
#include "screens/mainmenu.h"
#include "screens/minibrowser.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/statictext.h"
#include "ui/stddialogs.h"

namespace {

// The help page of the title page, in the browser over the dialog.
TDialog* NewTitleHelp(TDialog* owner) {
    TRect q;
    // Ten units inside each edge of the owner, so a rim of the title page stays visible. Options
    // of 0 leave out the copy and save buttons.
    owner->RelativeRect(&q, ScaleToScreen(10), ScaleToScreen(10), -ScaleToScreen(10), -ScaleToScreen(10));
    return new TMiniBrowser(q.x1, q.y1, q.x2, q.y2, GetText(2, 7), GetText(3, 1), 0);
}
constexpr bool kTitleHelpWired = true;

TFont* OpenTitleFont() {
    const char* path = "fonts/title.ttf";
    TFont* font = nullptr;
    // A file that can't be read is never passed to OpenFont; one that fails to open leaves font
    // null, and the archive is tried next.
    if (access(path, R_OK) == 0) font = OpenFont(path, ScaleToScreen(18));
    // A missing or broken font file: the archive's bitmap title font.
    if (!font && resources) {
        if (TJoinElement* entry = resources->LoadEntry(kGroupBitmapFonts, 1)) {
            if (entry->data) font = LoadBitmapFont(entry->data, static_cast<size_t>(entry->dataSize));
            // Given back even when the entry holds no data.
            resources->ReleaseEntry(entry);
        }
    }
    if (!font) FatalError(GetText(1, 5), "Project Title Font");
    return font;
}

}  // namespace

void TProjectContext::Start() {
    // The background is painted first, because the dialog opened next covers all but the margin.
    TRidiMenuContext::Start();
    OpenDialog(this, new TProjectDialog(ResolutionIndex));
}

void TProjectContext::HandleEvent(TEvent* e) {
    TMenuContext::HandleEvent(e);
    if (e->command == kCmdStartGame) ReplaceWith(this, new TMainMenuContext());
}

TProjectDialog::TProjectDialog(int r) {
    titleFont = OpenTitleFont();
    auto S = ScaleToScreen;
    TRect q;
    RelativeRect(&q, S(27), S(65), -S(28), S(300));
    // The archive holds two pictures for each resolution: index 1 uses entries 1 and 0, index 2
    // uses entries 3 and 2. An index below 1 would give a negative entry.
    Insert(new TImage(q.x1, q.y1, q.x2, q.y2, Opaque, kGroupProjectScreen, 2 * r - 1));
    RelativeRect(&q, S(20), -S(140), S(140), -S(20));
    Insert(new TImage(q.x1, q.y1, q.x2, q.y2, NoFrame, kGroupProjectScreen, 2 * r - 2));
    // Each row is a text number with the top and bottom of its line, measured from the lower edge:
    // text 2 stands 120 to 90 units above it.
    const int lines[3][3] = {{2, -120, -90}, {3, -85, -55}, {4, -50, -30}};
    for (const auto& l : lines) {
        RelativeRect(&q, S(100), S(l[1]), -S(200), S(l[2]));
        Insert(new TStaticText(q.x1, q.y1, q.x2, q.y2, GetText(2, l[0]), CenterText | CenterVertically));
    }
    RelativeRect(&q, -S(230), -S(120), -S(20), -S(80));
    helpButton = new TTextButton(q.x1, q.y1, q.x2, q.y2, GetText(2, 5), SDLK_F10, kCmdHelp,
                                 CenterText | CenterVertically);
    if (!kTitleHelpWired) helpButton->state &= ~Enabled;
    Insert(helpButton);
    RelativeRect(&q, -S(230), -S(60), -S(20), -S(20));
    enterButton = new TTextButton(q.x1, q.y1, q.x2, q.y2, GetText(2, 6), SDLK_RETURN, kCmdStartGame,
                                  CenterText | CenterVertically);
    Insert(enterButton);
    // Enter is the likely next step, so its button has the focus from the start.
    SelectControl(enterButton);
}

TProjectDialog::~TProjectDialog() { CloseFont(titleFont); }

void TProjectDialog::Draw() {
    TView::Draw();
    if (!screen || !titleFont) return;
    // Covers the changes to font, alignment and pen below, so that later drawing doesn't inherit
    // them.
    TTextState keep(screen);
    screen->font = titleFont;
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    const char* title = GetText(2, 1);
    int x = screen->width / 2, y = ScaleToScreen(45);
    bool active = (state & Active) != 0;
    // Lit from the top left: light edges, dark edges, then the face.
    const struct {
        // Offsets are in screen pixels and aren't scaled: around x = 320 the edges are drawn at
        // 319 and 321. The pass at 0, 0 must come last, or the edges would cover the face. An
        // inactive dialog has black on every side.
        int dx, dy, role;
    } passes[] = {{-1, 0, active ? kRoleDark : kRoleBlack},
                  {0, -1, active ? kRoleDark : kRoleBlack},
                  {1, 0, kRoleBlack},
                  {0, 1, kRoleBlack},
                  {0, 0, active ? kRoleLight : kRoleFace}};
    for (const auto& p : passes) {
        screen->pen = RolePixel(p.role);
        screen->DrawText(x + p.dx, y + p.dy, title);
    }
}

void TProjectDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    if (e->command == kCmdCloseRequest) {
        // Reset before the question opens, so an earlier answer can't end the program.
        quitAnswer = 0;
        // Over the middle of the title page, where the eye already is.
        OpenChild(new TQueryDialog((x1 + x2) / 2, (y1 + y2) / 2, GetText(0, 5), &quitAnswer, 0));
    } else if (e->command == kCmdHelp) {
        if (TDialog* help = NewTitleHelp(this)) OpenChild(help);
    }
    // Tested on every event, because the question writes its answer after this method has
    // returned. While it is 0 the page stays open.
    if (quitAnswer) PostCommand(kCmdQuit);
}
