// The small dialogs every screen uses: a message with an OK button, a yes/no
// question and a prompt for a short name. Each sizes itself around its texts
// and is centred on a point given by the caller (screen pixels).
#pragma once
#include <cstdint>
#include "ui/dialog.h"

class TTextButton;
class TInputLine;

// A title line, a text line and an OK button (Enter, Esc or a click close
// it with command 4).
class TMessageDialog : public TDialog {
public:
    TTextButton* okButton = nullptr;

    TMessageDialog(int cx, int cy, const char* title, const char* text, uint32_t options);
};

// A question with yes (command 17) and no (18) buttons; writes 1 or 0 to the
// caller's byte and closes. Closing it otherwise leaves the byte as it was.
class TQueryDialog : public TDialog {
public:
    uint8_t* answer = nullptr;   // the caller's
    TTextButton* yesButton = nullptr;
    TTextButton* noButton = nullptr;

    TQueryDialog(int cx, int cy, const char* question, uint8_t* answer, uint32_t options);
    void HandleEvent(TEvent* e) override;
};

// A prompt with a one-line input editing the caller's buffer (at least
// maxLength + 1 bytes) and an OK button (command 15). Closed any other way
// (Esc, the close button) it empties the buffer, so nothing typed is kept.
class TGetNameDialog : public TDialog {
public:
    char* buffer = nullptr;   // the caller's
    uint8_t cancelled = 1;
    TInputLine* input = nullptr;
    TTextButton* okButton = nullptr;

    TGetNameDialog(int cx, int cy, const char* prompt, char* buffer, int maxLength, uint32_t options);
    ~TGetNameDialog() override;
    void HandleEvent(TEvent* e) override;
};
