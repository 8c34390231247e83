// Composing a finished frame: the pointer over the screen, then the display.
#pragma once

// One pointer-and-display step of a loop iteration (compose the pointer,
// show the changed rectangles, remove the pointer), so screens always draw
// on a surface without the pointer. Sends nothing and returns false when
// neither the screen nor the pointer changed since the last call.
bool PresentFrame();
// Makes the next PresentFrame compose and show the pointer even when nothing
// changed (the window system repainted the window without it).
void ForcePresent();
