// A one-line text input editing the screen's NUL-terminated buffer.
#pragma once
#include <string>
#include "ui/view.h"

// Character classes accepted by TInputLine::FilterChar (codes 32-126 and
// 161-255 only).
constexpr uint32_t kCharUpper = 0x1;
constexpr uint32_t kCharLower = 0x2;
constexpr uint32_t kCharDigit = 0x4;
constexpr uint32_t kCharUnderscore = 0x8;
constexpr uint32_t kCharSpace = 0x10;
constexpr uint32_t kCharOther = 0x20;       // other punctuation, 161-255
constexpr uint32_t kCharUpperCase = 0x40;   // a-z stored as A-Z
constexpr uint32_t kCharComma = 0x80;
constexpr uint32_t kCharApostrophe = 0x100;
constexpr uint32_t kCharBackquote = 0x200;
constexpr uint32_t kCharApostropheAsBackquote = 0x400;
constexpr uint32_t kCharMinus = 0x800;

class TInputLine : public TView {
public:
    char* buffer = nullptr;       // the screen's, at least maxLength + 1 bytes
    uint32_t maxLength = 0;
    uint32_t cursor = 0;
    uint32_t firstVisible = 0;
    uint32_t charClasses = 0;
    TView* nextControl = nullptr;   // focused by Enter instead of posting 10

    TInputLine(int x1, int y1, int x2, int y2, uint32_t options, char* buffer, uint32_t maxLength,
               uint32_t charClasses);
    void Draw() override;
    void Activate() override;   // posts 10 (or focuses nextControl)
    void SetState(uint32_t mask, bool on) override;
    void HandleEvent(TEvent* e) override;
    // The character to store for a typed key, or 0 when refused.
    virtual int FilterChar(int c);
    virtual int DisplayChar(int c) { return c; }

    uint32_t Length() const;

private:
    // buffer[from, to) after DisplayChar, and its width.
    std::string DisplayRun(uint32_t from, uint32_t to);
    int RunWidth(uint32_t from, uint32_t to);
};
