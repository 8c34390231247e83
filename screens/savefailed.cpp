#include "screens/savefailed.h"

#include <cstdio>

#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "platform/textids.h"
#include "screens/menucommands.h"
#include "ui/uicommands.h"
#include "core/display.h"
#include "core/event.h"
#include "platform/config.h"
#include "ui/menucontext.h"
#include "ui/stddialogs.h"

namespace {

TDialog* NewFailureMessage() {
    return new TMessageDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(kTextPleaseNote),
                              GetText(kTextNothingSaved), 0);
}

}  // namespace

void ReportSaveFailure(TDialog* over) {
    if (!over) return;
    TDialog* message = NewFailureMessage();
    if (!over->OpenChild(message)) delete message;
}

void ReportSaveFailure(TContext* leaving) {
    if (!leaving) return;
    // The program is ending (a quit, a signal such as a logout or shutdown):
    // no loop waits for an answer, so the message goes where it is still read.
    if (QuitAsked(leaving) || EndingBySignal()) {
        fprintf(stderr, "%s %s\n", GetText(kTextPleaseNote), GetText(kTextNothingSaved));
        return;
    }
    TMenuContext* modal = new TMenuContext(kCmdEndModal);
    OpenDialog(modal, NewFailureMessage());
    RunModal(leaving, modal);
}
