// The check the main menu makes before a game or demonstration starts.
#pragma once
#include <cstdint>

class TDialog;
struct UserSettings;

// One of the three demonstration families at least is chosen.
bool AnyDemoFamily(const UserSettings& s);

// Sets *startAllowed to 1 when the current settings can start: in
// demonstration mode one family at least, at level 1 always, at the other
// levels one operation at least. Otherwise sets it to 0 and opens the
// message that says why on top of `mainDialog`.
void CheckStartSettings(TDialog* mainDialog, uint8_t* startAllowed);
