// The music dialog: random background music on or off, and otherwise the
// piece, chosen from the titles of music/Music.lst.
#pragma once
#include <cstdint>
#include "ui/dialog.h"

class TRadioButtons;

class TMusicDialog : public TDialog {
public:
    static constexpr int kMaxPieces = 9;        // only the first lines are offered
    static constexpr int kTitleCharacters = 18;  // of a title shown

    uint8_t cachedRandom = 0;                // randomMusic as last applied
    TRadioButtons* pieceGroup = nullptr;

    TMusicDialog(int x1, int y1, int x2, int y2);
    // Shows the pieces exactly while random music is off.
    void Idle() override;
};
