// The event record, the command queue, input translation and the game clock.
#pragma once
#include <cstdint>
#include <functional>
#include <SDL/SDL.h>

// keyFlags bits
constexpr uint32_t kKeyDown = 0x1;
constexpr uint32_t kKeyUp = 0x2;
constexpr uint32_t kKeyHeld = 0x4;
constexpr uint32_t kKeyRepeat = 0x8;

// keyMods masks (SDL modifier bits)
constexpr uint32_t kModShift = 0x0003;
constexpr uint32_t kModCtrl = 0x00C0;
constexpr uint32_t kModAlt = 0x0300;
constexpr uint32_t kModNumLock = 0x1000;

// mouseFlags bits (left = SDL button 1, right = SDL button 3)
constexpr uint32_t kMouseLeftHeld = 0x1;
constexpr uint32_t kMouseRightHeld = 0x2;
constexpr uint32_t kMouseLeftPressed = 0x4;
constexpr uint32_t kMouseRightPressed = 0x8;
constexpr uint32_t kMouseLeftReleased = 0x10;
constexpr uint32_t kMouseRightReleased = 0x20;
constexpr uint32_t kMouseLeftRepeat = 0x40;
constexpr uint32_t kMouseRightRepeat = 0x80;
constexpr uint32_t kMouseLeftDouble = 0x100;
constexpr uint32_t kMouseRightDouble = 0x200;

// One input event per loop iteration, filled by PumpEvent.
struct TEvent {
    SDL_Event sdl;          // type 0: no event
    uint32_t keyFlags;
    uint32_t keyCode;       // character, or key sym when there is none
    uint32_t keySym;
    uint32_t keyMods;
    int32_t mouseX;
    int32_t mouseY;
    uint8_t mouseMoved;
    uint32_t mouseFlags;
    uint32_t switchFlags;   // six logical switches, three bits each
    int32_t command;        // 0: none
};

void ClearEvent(TEvent* e);
void PumpEvent(TEvent* e);
void PostCommand(int32_t code);
void ClearCommands();
bool CommandsPending();
void InstallEventFilter();
void ClearKeyPart(TEvent* e);
void ClearMousePart(TEvent* e);
void ClearCommand(TEvent* e);
void WarpPointer(int x, int y);

// Pointer state shared with the pointer sprite and the application.
// The sprite registers what a warp (move it to x, y) and a resync after the
// window regained the mouse (show it again) must do to it; either may be null.
void SetPointerSpriteHooks(std::function<void(int, int)> moveTo, std::function<void()> show);
void SetPointerOrigin(int x, int y);     // drawing-area origin on the surface
void RequestPointerResync();             // next motion re-syncs the pointer
void GetPointerPosition(int* x, int* y);
// The motion filter: processes one SDL event; returns 0 to drop it.
int PointerMotionFilter(const SDL_Event* event);

// Replaces the NumLock query (default: SDL's modifier state).
void SetNumLockSource(std::function<bool()> source);
// Forgets held keys, buttons, pointer state and queued commands (tests).
void ResetInputState();
