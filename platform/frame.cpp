#include "platform/frame.h"

#include <SDL/SDL.h>

#include "platform/actor.h"
#include "platform/screen.h"

namespace {

// What the display shows of the pointer since the last composed frame.
struct ShownPointer {
    bool valid = false;
    int x = 0, y = 0;
    SDL_Surface* image = nullptr;
    bool on = false;
};
ShownPointer shown;

}  // namespace

void ForcePresent() { shown.valid = false; }

bool PresentFrame() {
    if (!screen) return false;
    bool screenChanged = screen->changed.x1 != kEmptyRect;
    bool pointerChanged = false;
    if (mouse) {
        bool on = mouse->visible && mouse->enabled && mouse->image;
        pointerChanged = !shown.valid || on != shown.on ||
                         (on && (mouse->x != shown.x || mouse->y != shown.y || mouse->image != shown.image));
    }
    // The display already shows this frame: send nothing.
    if (!screenChanged && !pointerChanged) return false;
    if (!mouse) {
        screen->ShowChanged();
        return true;
    }
    // The pointer is composed over the whole drawing area whatever clip the
    // screens left behind.
    TRect clip = screen->clip;
    screen->ResetClip();
    mouse->Show();
    screen->ShowChanged();
    ShowPointerChanges();
    mouse->Restore();
    screen->SetClip(clip.x1, clip.y1, clip.x2, clip.y2);
    shown.valid = true;
    shown.on = mouse->visible && mouse->enabled && mouse->image;
    shown.x = mouse->x;
    shown.y = mouse->y;
    shown.image = mouse->image;
    return true;
}
