/*
 * Reads one process-wide joystick through a replaceable source and turns its polled state into the
 * kJoy bits. OpenJoystick picks a device and records its axis and button counts, and ReadJoystick
 * relies on those counts to decide which inputs to ask for. The stored button states carry over
 * between reads, so each read uses up the edges it reports. With SDL as the source, the subsystem
 * starts at the first count after a request.
 */
#include "platform/joystick.h"

#include <SDL/SDL.h>

namespace {

bool joysticksRequested = false;

class TSDLJoysticks : public TJoystickSource {
public:
    // Without the joystick subsystem (config JOYSTICK=0) there are none.
    int Count() override {
        // A pending request takes effect here, so OpenJoystick needs no separate start call.
        OpenRequestedJoysticks();
        return SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_NumJoysticks() : 0;
    }
    void* Open(int index) override {
        SDL_Joystick* j = SDL_JoystickOpen(index);
        // The joystick is polled by its reader; as events it would only keep
        // the loop busy with axis noise nobody reads.
        if (j) SDL_JoystickEventState(SDL_IGNORE);
        return j;
    }
    void Close(void* h) override { SDL_JoystickClose(static_cast<SDL_Joystick*>(h)); }
    int Axes(void* h) override { return SDL_JoystickNumAxes(static_cast<SDL_Joystick*>(h)); }
    int Buttons(void* h) override { return SDL_JoystickNumButtons(static_cast<SDL_Joystick*>(h)); }
    void Update() override { SDL_JoystickUpdate(); }
    int Axis(void* h, int axis) override { return SDL_JoystickGetAxis(static_cast<SDL_Joystick*>(h), axis); }
    bool Button(void* h, int button) override {
        return SDL_JoystickGetButton(static_cast<SDL_Joystick*>(h), button) != 0;
    }
};

TSDLJoysticks sdlJoysticks;
TJoystickSource* source = &sdlJoysticks;
TJoystick* joystick = nullptr;

// The edge and state bits of one button: `was` is updated.
uint32_t ButtonBits(bool down, uint8_t* was, uint32_t pressed, uint32_t held, uint32_t released) {
    // For button 0, successive reads of up, down, down, up give 0, 0x3, 0x2, 0x4. A press and
    // release that both fall between two reads leave no bit.
    uint32_t bits = 0;
    if (down) bits = *was ? held : pressed | held;
    else if (*was) bits = released;
    *was = down ? 1 : 0;
    return bits;
}

}  // namespace

void RequestJoysticks() { joysticksRequested = true; }

void OpenRequestedJoysticks() {
    if (!joysticksRequested) return;
    // Cleared before the attempt, so a failed start is not repeated until RequestJoysticks is
    // called again.
    joysticksRequested = false;
    // A subsystem that does not come up leaves no joysticks, as JOYSTICK=0.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

// Switch only while no joystick is open: CloseJoystick passes the open handle to whichever source
// is current by then.
void SetJoystickSource(TJoystickSource* s) { source = s ? s : &sdlJoysticks; }

TJoystick* OpenJoystick(int n) {
    // This frees the previous TJoystick, so pointers from earlier calls end here.
    CloseJoystick();
    joystick = new TJoystick();
    // The range test comes first, so n = 0 or 5 never reaches the count and starts no subsystem.
    // On failure the object stays installed with its status set, and the result is not null.
    if (n < 1 || n > 4 || source->Count() < n) {
        joystick->status = kJoyNone;
        return joystick;
    }
    joystick->handle = source->Open(n - 1);
    if (!joystick->handle) {
        joystick->status = kJoyNone;
        return joystick;
    }
    joystick->axisCount = source->Axes(joystick->handle);
    joystick->buttonCount = source->Buttons(joystick->handle);
    return joystick;
}

uint32_t ReadJoystick() {
    if (!joystick || joystick->status != 0 || !joystick->handle) return 0;
    void* h = joystick->handle;
    source->Update();
    uint32_t bits = 0;
    if (joystick->buttonCount > 0)
        bits |= ButtonBits(source->Button(h, 0), &joystick->button0Down, kJoyButton0Pressed, kJoyButton0Down,
                           kJoyButton0Released);
    if (joystick->buttonCount > 1)
        bits |= ButtonBits(source->Button(h, 1), &joystick->button1Down, kJoyButton1Pressed, kJoyButton1Down,
                           kJoyButton1Released);
    if (joystick->axisCount > 1) {
        // Both axes are tested separately, so diagonals set two bits. A value of 16384 is still
        // centre, 16385 is right.
        int x = source->Axis(h, 0), y = source->Axis(h, 1);
        if (x < -kJoyDeadZone) bits |= kJoyLeft;
        if (x > kJoyDeadZone) bits |= kJoyRight;
        if (y < -kJoyDeadZone) bits |= kJoyUp;
        if (y > kJoyDeadZone) bits |= kJoyDown;
    }
    return bits;
}

void CloseJoystick() {
    if (!joystick) return;
    if (joystick->handle) source->Close(joystick->handle);
    delete joystick;
    joystick = nullptr;
}

TJoystick* CurrentJoystick() { return joystick; }
