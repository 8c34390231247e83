/*
 * Turns SDL's event queue, the clock and a list of posted commands into one TEvent per PumpEvent
 * call. Key and button events update state shared by the whole file, and pumps without a new key
 * or button event use it to report holding and repeats. With the filter installed, mouse motion
 * never reaches the pump: PointerMotionFilter stores the position and drops the event, and the
 * pump compares that position with the last one it reported. A signal only sets flags, which the
 * next pump turns into a queued quit command.
 */
#include "core/event.h"

#include <csignal>
#include <cstring>

#include "core/clock.h"
#include "core/commands.h"

namespace {

// Set by the signal handler, taken by the pump; nothing else happens in the
// handler.
volatile sig_atomic_t quitSignal = 0;
// Stays set: the program is being ended from outside (a logout, a shutdown).
volatile sig_atomic_t endedBySignal = 0;

void NoteQuitSignal(int) {
    quitSignal = 1;
    endedBySignal = 1;
}

std::function<bool()> numLockSource;
std::function<void(TEvent*)> switchTranslator;

bool NumLockOn() {
    if (numLockSource) return numLockSource();
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

// --- input state -------------------------------------------------------------

// Input timing runs on the plain millisecond counter, not the game clock: key
// repeat and double presses must keep working on the pause screen, where the
// game clock stands still.
bool InputElapsed(uint32_t t, uint32_t ms) { return static_cast<uint32_t>(RealTicks() - t) > ms; }

// The latest key pressed, the only one that repeats. lastTick is its press or its latest repeat;
// repeated chooses the wait, more than 200 ms before the first repeat and more than 50 ms before
// later ones.
struct HeldKey {
    uint32_t code = 0;
    uint32_t sym = 0;   // 0: no key held
    uint32_t lastTick = 0;
    bool repeated = false;
};

struct Button {
    bool held = false;
    bool everPressed = false;   // a first press is never a double press
    uint32_t lastTime = 0;
    bool repeated = false;
};

HeldKey heldKey;
Button buttons[2];   // left, right
uint32_t lastMods = 0;

int pointerX = 0, pointerY = 0;
// Outside the starting position 0, 0, so the first pump reports a move.
int reportedX = -1, reportedY = -1;
int originX = 0, originY = 0;
// Motion events still to be dropped because WarpPointer caused them.
int ignoreMotion = 0;
bool resync = false;

// The pointer sprite lives above this layer; it registers what to call.
std::function<void(int, int)> moveSprite;
std::function<void()> showSprite;

// --- command queue -----------------------------------------------------------

struct CommandNode {
    int32_t code;
    CommandNode* next;
};
CommandNode* commandHead = nullptr;

// The key code of a key event that carries no character.
uint32_t DeriveKeyCode(uint32_t sym, bool numLock) {
    switch (sym) {
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_ENTER: return SDLK_RETURN;
    default: break;
    }
    // SDL numbers keypad 0 to 9 and the period in a row, so the offset from SDLK_KP0 is both digit
    // and table index: keypad 7 gives '7' with NumLock and SDLK_HOME without.
    if (sym >= SDLK_KP0 && sym <= SDLK_KP_PERIOD) {
        if (numLock) return sym == SDLK_KP_PERIOD ? '.' : '0' + (sym - SDLK_KP0);
        static constexpr uint32_t withoutNumLock[] = {
            SDLK_INSERT, SDLK_END, SDLK_DOWN, SDLK_PAGEDOWN, SDLK_LEFT, SDLK_KP5,
            SDLK_RIGHT, SDLK_HOME, SDLK_UP, SDLK_PAGEUP, SDLK_DELETE,
        };
        return withoutNumLock[sym - SDLK_KP0];
    }
    return sym;
}

// Fills code, sym and the remembered modifiers from a key event.
void ReadKey(TEvent* e) {
    const SDL_keysym& k = e->sdl.key.keysym;
    bool numLock = NumLockOn();
    e->keySym = k.sym;
    e->keyCode = k.unicode & 0xFFFF;
    if (e->keyCode == 0) e->keyCode = DeriveKeyCode(k.sym, numLock);
    // The NumLock bit comes from NumLockOn, not from SDL: 0x1001 with NumLock off is kept as
    // 0x0001.
    lastMods = (static_cast<uint32_t>(k.mod) & ~kModNumLock) | (numLock ? kModNumLock : 0);
}

void TranslateKey(TEvent* e) {
    uint8_t type = e->sdl.type;
    if (type == SDL_KEYUP) {
        e->keyFlags = kKeyUp;
        ReadKey(e);
        heldKey = HeldKey();
    } else if (type == SDL_KEYDOWN) {
        e->keyFlags = kKeyDown;
        ReadKey(e);
        heldKey.code = e->keyCode;
        heldKey.sym = e->keySym;
        heldKey.lastTick = RealTicks();
        heldKey.repeated = false;
    } else if (heldKey.sym != 0) {
        e->keyFlags = kKeyHeld;
        e->keyCode = heldKey.code;
        e->keySym = heldKey.sym;
        if (InputElapsed(heldKey.lastTick, heldKey.repeated ? 50 : 200)) {
            e->keyFlags |= kKeyRepeat;
            heldKey.lastTick = RealTicks();
            heldKey.repeated = true;
        }
    }
    // Set on every event, so a mouse click also carries the modifiers of the last key event.
    e->keyMods = lastMods;
}

void TranslateMouse(TEvent* e) {
    static constexpr uint32_t pressed[2] = {kMouseLeftPressed, kMouseRightPressed};
    static constexpr uint32_t released[2] = {kMouseLeftReleased, kMouseRightReleased};
    static constexpr uint32_t doubled[2] = {kMouseLeftDouble, kMouseRightDouble};
    static constexpr uint32_t heldBit[2] = {kMouseLeftHeld, kMouseRightHeld};
    static constexpr uint32_t repeat[2] = {kMouseLeftRepeat, kMouseRightRepeat};

    uint8_t type = e->sdl.type;
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        int b = e->sdl.button.button == SDL_BUTTON_LEFT ? 0 : e->sdl.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
        if (b >= 0) {
            Button& btn = buttons[b];
            if (type == SDL_MOUSEBUTTONDOWN) {
                // Must be tested before lastTime is overwritten below. A second press 250 ms after
                // the first still counts as double, one at 251 ms does not.
                if (btn.everPressed && !InputElapsed(btn.lastTime, 250)) e->mouseFlags |= doubled[b];
                e->mouseFlags |= pressed[b];
                btn.held = true;
                btn.everPressed = true;
                btn.lastTime = RealTicks();
                btn.repeated = false;
            } else {
                e->mouseFlags |= released[b];
                btn.held = false;
                btn.repeated = false;
            }
        }
    }

    e->mouseX = pointerX;
    e->mouseY = pointerY;
    // Several motions between two pumps show up as one move to the final position.
    if (pointerX != reportedX || pointerY != reportedY) {
        e->mouseMoved = 1;
        reportedX = pointerX;
        reportedY = pointerY;
    }

    // A button pressed in this very event is already reported as held, but its lastTime is fresh,
    // so it does not repeat yet.
    for (int b = 0; b < 2; b++) {
        Button& btn = buttons[b];
        if (!btn.held) continue;
        e->mouseFlags |= heldBit[b];
        if (InputElapsed(btn.lastTime, btn.repeated ? 50 : 200)) {
            e->mouseFlags |= repeat[b];
            btn.lastTime = RealTicks();
            btn.repeated = true;
        }
    }
}

int SDLCALL FilterThunk(const SDL_Event* event) { return PointerMotionFilter(event); }

bool pumping = false;

}  // namespace

bool PumpingEvents() { return pumping; }

void ClearEvent(TEvent* e) { std::memset(e, 0, sizeof(*e)); }

void PumpEvent(TEvent* e) {
    ClearEvent(e);
    // The quit command joins the end of the queue, so commands posted earlier are delivered first.
    if (quitSignal) {
        quitSignal = 0;
        PostCommand(kCmdQuit);
    }
    pumping = true;
    // On failure the type is set explicitly, and the pump goes on: held keys, buttons and queued
    // commands are reported without an SDL event too.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_PollEvent(&e->sdl) != 1) e->sdl.type = SDL_NOEVENT;
    pumping = false;
    TranslateKey(e);
    TranslateMouse(e);
    // Runs after the key and mouse parts are filled, so the translator can read them.
    if (switchTranslator) switchTranslator(e);
    // One command per pump; the rest wait for later calls.
    if (commandHead) {
        CommandNode* node = commandHead;
        commandHead = node->next;
        e->command = node->code;
        delete node;
    }
}

// Appends at the tail to keep posting order. Code 0 would take up a pump yet read as no command.
void PostCommand(int32_t code) {
    CommandNode* node = new CommandNode{code, nullptr};
    if (!commandHead) {
        commandHead = node;
        return;
    }
    CommandNode* last = commandHead;
    while (last->next) last = last->next;
    last->next = node;
}

void ClearCommands() {
    while (commandHead) {
        CommandNode* next = commandHead->next;
        delete commandHead;
        commandHead = next;
    }
}

bool CommandsPending() { return commandHead != nullptr; }

void InstallEventFilter() {
    ClearCommands();
    SDL_SetEventFilter(FilterThunk);
}

void InstallQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are restarted where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool EndingBySignal() { return endedBySignal != 0; }

// keyMods stays, so modifiers can still be read after the key is consumed.
void ClearKeyPart(TEvent* e) {
    e->keyFlags = 0;
    e->keyCode = 0;
    e->keySym = 0;
}

// The position stays valid; only the move and button flags are consumed.
void ClearMousePart(TEvent* e) {
    e->mouseMoved = 0;
    e->mouseFlags = 0;
}

void ClearCommand(TEvent* e) { e->command = 0; }

// Sets the position itself, because the filter drops the motion event the warp causes. x and y are
// relative to the drawing area: with origin 80, 60, a warp to 10, 10 goes to 90, 70 on the
// surface.
void WarpPointer(int x, int y) {
    pointerX = x;
    pointerY = y;
    if (moveSprite) moveSprite(x, y);
    // Without a video mode SDL produces no motion event to ignore.
    if (SDL_GetVideoSurface()) {
        ignoreMotion++;
        SDL_WarpMouse(static_cast<Uint16>(x + originX), static_cast<Uint16>(y + originY));
    }
}

void SetPointerOrigin(int x, int y) {
    originX = x;
    originY = y;
}

void SetPointerSpriteHooks(std::function<void(int, int)> moveTo, std::function<void()> show) {
    moveSprite = std::move(moveTo);
    showSprite = std::move(show);
}

void RequestPointerResync() { resync = true; }

void GetPointerPosition(int* x, int* y) {
    if (x) *x = pointerX;
    if (y) *y = pointerY;
}

// Returning 1 lets SDL queue the event. A motion caused by a warp is dropped before the resync
// check, so a pending resync waits for a later motion.
int PointerMotionFilter(const SDL_Event* event) {
    if (event->type != SDL_MOUSEMOTION) return 1;
    if (ignoreMotion > 0) {
        ignoreMotion--;
        return 0;
    }
    if (resync) {
        if (showSprite) showSprite();
        resync = false;
    }
    pointerX = event->motion.x - originX;
    pointerY = event->motion.y - originY;
    return 0;
}

void SetSwitchTranslator(std::function<void(TEvent*)> translate) { switchTranslator = std::move(translate); }

void SetNumLockSource(std::function<bool()> source) { numLockSource = std::move(source); }

// The pointer origin, sprite hooks, switch translator and NumLock source are kept.
void ResetInputState() {
    heldKey = HeldKey();
    buttons[0] = Button();
    buttons[1] = Button();
    lastMods = 0;
    pointerX = pointerY = 0;
    reportedX = reportedY = -1;
    ignoreMotion = 0;
    resync = false;
    quitSignal = 0;
    endedBySignal = 0;
    ClearCommands();
}
