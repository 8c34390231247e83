// The event record, the command queue, input translation and the game clock.
#pragma once
#include <cstdint>
#include <functional>
#include <SDL/SDL.h>

// Key codes are characters ('a', '7') or SDL key syms (SDLK_UP, SDLK_F10...):
// SDLK_ names are the names of keys throughout.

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

// switchFlags: six logical switches filled in by the switch translation (0
// from the pump). Switch i has three bits: 3i pressed in this event, 3i+1
// held, 3i+2 released in this event.
constexpr int kSwitchSelect = 0;  // the first switch: choose
constexpr int kSwitchStep = 1;  // the second switch: move on (made by the scanning with one switch)
constexpr int kSwitchUp = 2;
constexpr int kSwitchRight = 3;
constexpr int kSwitchDown = 4;
constexpr int kSwitchLeft = 5;
constexpr int kSwitchCount = 6;
constexpr uint32_t kSwitchPressed = 0x1;    // the three bits of switch 0; shift by 3i
constexpr uint32_t kSwitchHeld = 0x2;
constexpr uint32_t kSwitchReleased = 0x4;
constexpr uint32_t SwitchBit(int sw, uint32_t kind) { return kind << (3 * sw); }

constexpr uint32_t kSwitchSelectPressed = SwitchBit(kSwitchSelect, kSwitchPressed);
constexpr uint32_t kSwitchSelectHeld = SwitchBit(kSwitchSelect, kSwitchHeld);
constexpr uint32_t kSwitchSelectReleased = SwitchBit(kSwitchSelect, kSwitchReleased);
constexpr uint32_t kSwitchStepPressed = SwitchBit(kSwitchStep, kSwitchPressed);
constexpr uint32_t kSwitchStepHeld = SwitchBit(kSwitchStep, kSwitchHeld);
constexpr uint32_t kSwitchStepReleased = SwitchBit(kSwitchStep, kSwitchReleased);
constexpr uint32_t kSwitchUpPressed = SwitchBit(kSwitchUp, kSwitchPressed);
constexpr uint32_t kSwitchUpHeld = SwitchBit(kSwitchUp, kSwitchHeld);
constexpr uint32_t kSwitchUpReleased = SwitchBit(kSwitchUp, kSwitchReleased);
constexpr uint32_t kSwitchRightPressed = SwitchBit(kSwitchRight, kSwitchPressed);
constexpr uint32_t kSwitchRightHeld = SwitchBit(kSwitchRight, kSwitchHeld);
constexpr uint32_t kSwitchRightReleased = SwitchBit(kSwitchRight, kSwitchReleased);
constexpr uint32_t kSwitchDownPressed = SwitchBit(kSwitchDown, kSwitchPressed);
constexpr uint32_t kSwitchDownHeld = SwitchBit(kSwitchDown, kSwitchHeld);
constexpr uint32_t kSwitchDownReleased = SwitchBit(kSwitchDown, kSwitchReleased);
constexpr uint32_t kSwitchLeftPressed = SwitchBit(kSwitchLeft, kSwitchPressed);
constexpr uint32_t kSwitchLeftHeld = SwitchBit(kSwitchLeft, kSwitchHeld);
constexpr uint32_t kSwitchLeftReleased = SwitchBit(kSwitchLeft, kSwitchReleased);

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
    uint32_t switchFlags;   // kSwitch... bits
    int32_t command;        // 0: none
};

void ClearEvent(TEvent* e);
// Reads one event into `e`: the key, the pointer, the switches (through the
// translator below) and the next queued command. Every loop, the main one and
// the modal ones, reads its events here, so a switch is translated exactly
// once whichever screen is on top.
void PumpEvent(TEvent* e);
// What fills switchFlags from the switch device, once per pumped event. The
// devices live above this layer: the shell registers it at start-up; null
// (the default) leaves switchFlags 0.
void SetSwitchTranslator(std::function<void(TEvent*)> translate);
// True while PumpEvent waits on the window system. A library that ends the
// program from in there (Xlib does when the display is gone with the
// session) leaves a connection that shutting SDL down would wait on forever.
bool PumpingEvents();
void PostCommand(int32_t code);
void ClearCommands();
bool CommandsPending();
void InstallEventFilter();
// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C, a closed session) end the
// program the way Ctrl+Q does: the handler only notes the signal, and the
// next PumpEvent posts kCmdQuit, so the contexts stop in order and every
// file is written whole. Install after SDL_Init, which sets handlers of its
// own.
void InstallQuitSignals();
// True once one of those signals came: nobody may be there to answer a
// dialog on the way out.
bool EndingBySignal();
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
