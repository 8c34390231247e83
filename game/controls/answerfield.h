// The typed answer of level 4: a small field on the operation panel that
// takes up to three characters (digits, a leading minus, blanks) and, on
// Enter, a whole number. With switch control a keypad types into it.
#pragma once
#include <cstdint>

struct TControlLink;
struct TEvent;
class TFont;
class TScanNumber;
class TView;

class AnswerField {
public:
    int32_t x = 0, y = 0;   // left edge and vertical centre of the field
    int32_t value = 0;      // the number entered, once done
    int16_t cursor = 0;
    int16_t maxLength = 3;
    uint8_t insertMode = 1;
    uint8_t done = 0;
    TScanNumber* keypad = nullptr;   // owned; only with switch control
    char text[10] = {};
    uint8_t editable = 1;
    TFont* font = nullptr;           // the screen's answer font, not owned
    TControlLink* link = nullptr;

    AnswerField(int x, int y, TFont* answerFont, TControlLink* link);
    // Closes and deletes the keypad (the borrowed controls go back).
    ~AnswerField();
    AnswerField(const AnswerField&) = delete;
    AnswerField& operator=(const AnswerField&) = delete;

    // Empty, cursor at 0, not done.
    void Reset();
    // With switch control also opens or closes the keypad.
    void SetEditable(bool on);
    void OpenKeypad();
    void CloseKeypad();
    // The instruction button and the help button (or its dialog) join the
    // keypad's scanning order; they replace the ones given before (null:
    // none). Give them again, or null, before destroying one of them.
    void Borrow(TView* instruction, TView* help);
    // The field, and the keypad when it is open.
    void Draw();
    // A key (typed, or from the keypad's switches) while editable; true when
    // the event was used (its key part is then cleared). Enter with a whole
    // number completes the answer: `done`, `value`, and the journal gets the
    // answer and its time unless in the demonstration.
    bool HandleEvent(TEvent* e);
    int Length() const;
};
