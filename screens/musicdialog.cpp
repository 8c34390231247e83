/*
 * Builds a check box for random music and a numbered list of pieces read from a title file, both
 * bound to the current settings. Idle compares the random switch with a cached copy and shows or
 * hides the list when it has changed.
 */
#include "screens/musicdialog.h"

#include <cstdio>
#include <string>

#include "core/display.h"
#include "base/dstring.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "ui/selector.h"

TMusicDialog::TMusicDialog(int ax1, int ay1, int ax2, int ay2) : TDialog(ax1, ay1, ax2, ay2, 0) {
    auto S = ScaleToScreen;
    TRect q;
    RelativeRect(&q, S(20), S(5), -S(35), S(60));
    TCheckBox* random = new TCheckBox(q.x1, q.y1, q.x2, q.y2, GetText(8, 20), -1, &currentSettings.randomMusic);
    Insert(random);

    TStringList titles;
    titles.LoadLines("music/Music.lst");
    TSItem* items = nullptr;
    int n = titles.count < kMaxPieces ? titles.count : kMaxPieces;
    // Runs backwards because NewItem takes the rest of the chain as its last argument: three
    // titles are added as 3, 2, 1 and stand as 1, 2, 3.
    for (int k = n; k >= 1; --k) {
        // '~' marks hot keys in captions: in a title it is only a character.
        std::string title;
        for (const char* c = titles.StringAt(k - 1); *c && title.size() < kTitleCharacters; ++c)
            if (*c != '~') title += *c;
        char text[64];
        // Fits easily: four characters of prefix and at most 18 of title.
        snprintf(text, sizeof text, "~%d~ %s", k, title.c_str());
        items = NewItem(text, -1, items);
    }
    RelativeRect(&q, S(20), S(60), -S(20), -S(20));
    pieceGroup = new TRadioButtons(q.x1, q.y1, q.x2, q.y2, "", 0, &currentSettings.musicNumber, items);
    Insert(pieceGroup);
    SelectControl(random);

    cachedRandom = currentSettings.randomMusic;
    if (cachedRandom) pieceGroup->state &= ~Visible;
}

void TMusicDialog::Idle() {
    TDialog::Idle();
    if (currentSettings.randomMusic == cachedRandom) return;
    cachedRandom = currentSettings.randomMusic;
    if (cachedRandom) pieceGroup->state &= ~Visible;
    else pieceGroup->state |= Visible;
    Redraw();
}
