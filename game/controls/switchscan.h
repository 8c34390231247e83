// What a child who scans with switches gets from the focus besides its mark,
// each a per-pupil option of the switch settings: the focused item's short
// name said aloud (spoken scanning), and a frame around the focused item
// that empties as the scan interval runs out (scan timer). One per group
// whose focus scans: the command panel, the keypad, and the game's dialogs
// (continue, help messages, pause, the exit question).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include <SDL/SDL.h>

#include "platform/screen.h"

class TGroup;
class TView;

class TSwitchScan {
public:
    TSwitchScan();
    ~TSwitchScan();
    TSwitchScan(const TSwitchScan&) = delete;
    TSwitchScan& operator=(const TSwitchScan&) = delete;

    // The word (a ScanWord) said when the focus reaches `view`.
    void Name(const TView* view, int32_t word);
    // Once per loop pass with the group whose focus scans: names a newly
    // focused item as soon as the exercise's own speech is over, and keeps
    // the timer drawn. Null (the dialog is gone, and what it covered is back
    // already): everything is forgotten, nothing drawn. No switch control:
    // as Leave.
    void Follow(TGroup* group);
    // The group no longer scans (hidden, about to close): the timer's frame
    // is taken away and no word is waiting.
    void Leave();
    // The group waits a moment (the animal jumps): the timer's frame goes,
    // the focus and its word are kept, so nothing is said twice.
    void Rest() { EraseTimer(); }
    // The focus must stay: a word waits or is being said, or (with spoken
    // scanning) the exercise is being read.
    bool Holding() const;
    // Where the timer of `view` lies: around it, never on its picture.
    static TRect TimerRect(const TView* view);
    static int TimerThickness();

private:
    std::vector<std::pair<const TView*, int32_t>> names_;
    const TView* focus_ = nullptr;
    int32_t pendingWord_ = -1;
    uint32_t wordUntil_ = 0;      // real time the word said last ends; 0 none
    bool speaks_ = false;         // spoken scanning is on
    SDL_Surface* under_ = nullptr;   // what lies under the timer's frame
    TRect frame_{};
    int drawn_ = -1;              // pixels of the frame's length drawn; -1 none
    uint32_t drawnAt_ = 0;

    int32_t WordOf(const TView* view) const;
    void DrawTimer();
    void EraseTimer(bool restore = true);
    // The frame's strips, clockwise from the top-left corner, cut to the
    // first `length` pixels of its length; drawn or restored.
    void Strips(int length, bool restore);
};

// The word of a keypad key's command (digits, minus, delete, OK).
int32_t KeypadScanWord(int command);
