#include "app/app.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <pwd.h>
#include <unistd.h>

#include "core/commands.h"
#include "core/display.h"
#include "core/event.h"
#include "base/fatal.h"
#include "base/folder.h"
#include "base/installation.h"
#include "base/text.h"
#include "generated/archivegroups.h"
#include "platform/actor.h"
#include "platform/audio.h"
#include "platform/config.h"
#include "platform/language.h"
#include "platform/font.h"
#include "platform/frame.h"
#include "platform/joinfile.h"
#include "platform/joystick.h"
#include "platform/screen.h"
#include "platform/sessionbus.h"
#include "platform/extdev.h"
#include "platform/textids.h"
#include "screens/profile.h"
#include "ui/theme.h"

TApp* application = nullptr;

int bitsPerPixel = 16;
uint32_t videoFlags = SDL_FULLSCREEN;
int audioFrequency = 44100;
uint16_t audioFormat = 0x8010;
int audioChannels = 1;
int audioRequired = 1;

namespace {

constexpr int32_t kProfileRecordSize = 160;
// Palette index of the pointers' clear parts (the data build keeps it out of the art).
constexpr uint32_t kPointerClear = 24;

unsigned char* stringTable = nullptr;

// SDL is shut down on every way out but one: the display connection lost
// while events are read. Xlib then ends the program itself, and shutting
// SDL down would wait forever on the dead connection (at full speed, deaf
// to every signal but SIGKILL).
void QuitSDL() {
    if (!PumpingEvents()) SDL_Quit();
}

// A display connection tried while the X server resets is refused, and
// without a display SDL falls back to a driver that draws into memory: the
// program would run on, unseen. Unless the user chose such a driver, the
// display is tried again for a moment; false when it never answers. With
// no display named at all there is nothing to wait for.
constexpr int kDisplayAttempts = 10;
constexpr int kDisplayRetryMs = 200;

bool Named(const char* variable) {
    const char* value = getenv(variable);
    return value && *value;
}

bool ReachDisplay() {
    if (Named("SDL_VIDEODRIVER")) return true;
    const int attempts = Named("DISPLAY") || Named("WAYLAND_DISPLAY") ? kDisplayAttempts : 1;
    for (int attempt = 1;; ++attempt) {
        char name[32] = "";
        if (!SDL_VideoDriverName(name, sizeof name)) return false;
        if (strcmp(name, "offscreen") != 0 && strcmp(name, "dummy") != 0) return true;
        if (attempt >= attempts) return false;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(kDisplayRetryMs);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return false;
    }
}

bool ConfigIsOne(const char* key) {
    bool one = strcasecmp(ReadSetting(key, "1").c_str(), "1") == 0;
    return one;
}

// Asks for the mixer with the application's settings; it opens when first
// needed, at the latest just after the first screen is shown.
void RequestMixer() {
    SDL_AudioSpec spec = {};
    spec.freq = audioFrequency;
    spec.format = audioFormat;
    spec.channels = static_cast<Uint8>(audioChannels);
    spec.samples = 1024;
    RequestAudio(&spec);
}

// The fallback data folder when the current folder is not writable:
// $XDG_DATA_HOME (default ~/.local/share) + /Talvereno/<appId>/, each level
// created as needed.
std::string FallbackDataFolder(const char* appId) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            // Started without a login environment: the account's home.
            const passwd* account = getpwuid(getuid());
            home = account ? account->pw_dir : nullptr;
        }
        if (!home || !home[0]) return "";
        base = std::string(home) + "/.local/share";
    }
    std::string path = base + "/Talvereno/" + appId + "/";
    for (size_t i = 1; i < path.size(); i++) {
        if (path[i] == '/' && path[i - 1] != '/') EnsureFolder(path.substr(0, i).c_str());
    }
    return path;
}

void LoadStrings(const char* stringFileName, const char* archiveName) {
    size_t size = 0;
    if (stringFileName) {
        // The teacher's language, with English for whatever it lacks.
        if (!UseLanguage(ProgramLanguage(), stringFileName)) FatalError("Can't load resources:", stringFileName);
        return;
    } else {
        TJoinElement* entry = resources->LoadEntry(kGroupStringTable, 0);
        if (!entry || !entry->data) FatalError("Can't load resources:", archiveName);
        size = static_cast<size_t>(entry->dataSize);
        stringTable = new unsigned char[size];
        std::memcpy(stringTable, entry->data, size);
        resources->ReleaseEntry(entry);
        if (!StringTableIsWhole(stringTable, size)) FatalError("Can't load resources:", archiveName);
    }
    SetStringTable(stringTable, size);
}

void LoadAppPalette() {
    std::memset(palette, 0, sizeof(palette));
    if (TJoinElement* entry = resources->LoadEntry(kGroupPalette, 0)) {
        // More than 256 triples would not fit the palette: the rest is ignored.
        int count = entry->data ? entry->dataSize / 3 : 0;
        if (count > 256) count = 256;
        for (int i = 0; i < count; i++) std::memcpy(&palette[i * 4], &entry->data[i * 3], 3);
        resources->ReleaseEntry(entry);
    }
    screen->SetPalette(palette);
}

void SetWindowIcon() {
    TJoinElement* entry = resources->LoadEntry(kGroupIcon, 0);
    if (!entry) return;
    SDL_Surface* icon = DecodeBmp(entry->data, static_cast<size_t>(entry->dataSize));
    resources->ReleaseEntry(entry);
    if (!icon) FatalError(GetText(kTextNoIcon), SDL_GetError());
    if (icon->w % 8 != 0) FatalError(GetText(kTextNoIcon), "Icon width must be a muliple of 8");
    if (!icon->format->palette || icon->format->BytesPerPixel != 1)
        FatalError(GetText(kTextNoIcon), "Icon must have a palette");
    int rowBytes = icon->w / 8;
    std::string mask(static_cast<size_t>(rowBytes * icon->h), '\0');
    SDL_LockSurface(icon);
    const Uint8* pixels = static_cast<const Uint8*>(icon->pixels);
    Uint8 transparent = pixels[0];
    for (int y = 0; y < icon->h; y++) {
        for (int x = 0; x < icon->w; x++) {
            if (pixels[y * icon->pitch + x] != transparent) mask[y * rowBytes + x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    SDL_UnlockSurface(icon);
    SDL_WM_SetIcon(icon, reinterpret_cast<Uint8*>(&mask[0]));
    SDL_FreeSurface(icon);
}

// Fonts a change of look put aside: views made before it may still use them.
std::vector<TFont*> retiredFonts;

TFont* DefaultFontOfTheme() {
    const char* path = "fonts/menu.ttf";
    TFont* font = nullptr;
    bool trueType = screenWidth != 640 || Theme().TrueTypeAt640();
    if (trueType && access(path, R_OK) == 0) font = OpenFont(path, MenuFontSize());
    // A readable but broken TrueType file falls back to the archive font too.
    if (!font) {
        if (TJoinElement* entry = resources->LoadEntry(kGroupBitmapFonts, 0)) {
            if (entry->data) font = LoadBitmapFont(entry->data, static_cast<size_t>(entry->dataSize));
            resources->ReleaseEntry(entry);
        }
        if (!font) FatalError(GetText(kTextNoFont), "App Default Font");
    }
    return font;
}

void LoadDefaultFont() { screen->font = DefaultFontOfTheme(); }

// At 640x480 the classic look keeps the archive's bitmap font.
void ThemeChanged() {
    if (!screen || screenWidth != 640) return;
    retiredFonts.push_back(screen->font);
    screen->font = DefaultFontOfTheme();
}

}  // namespace

TApp::TApp(const char* appId, const char* archiveName, const char* stringFileName)
    : appId(appId ? appId : ""), archiveName(archiveName ? archiveName : ""),
      stringFileName(stringFileName ? stringFileName : ""), broughtUp_(true) {
    iconified = 0;

    ChooseDataFolder(appId);

    resources = new TJoinFile(archiveName);
    // A cut archive would only lose its pictures one by one, with warnings.
    if (resources->ReadDirectory() <= 0 || !resources->Whole()) FatalError("Can't load resources:", archiveName);
    LoadStrings(stringFileName, archiveName);

    if (ConfigIsOne("FULLSCREEN"))
        videoFlags |= SDL_FULLSCREEN;
    else
        videoFlags &= ~static_cast<uint32_t>(SDL_FULLSCREEN);
    bool audio = ConfigIsOne("AUDIO");
    bool joysticks = ConfigIsOne("JOYSTICK");

    PreferPlainFramebuffer();
    TSessionBusHold busHold;
    bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    busHold.Release();
    if (!started) FatalError(GetText(kTextNoGraphics), SDL_GetError());
    std::atexit(QuitSDL);
    if (!ReachDisplay()) {
        std::string why = Named("DISPLAY") ? std::string("no display answers at ") + getenv("DISPLAY")
                                           : std::string("no display (DISPLAY is not set)");
        FatalError(GetText(kTextNoGraphics), why.c_str());
    }

    if (videoFlags & SDL_FULLSCREEN) {
        // Full screen keeps the desktop's mode: a picture larger than the
        // desktop takes the largest standard size that fits it.
        int desktopW = 0, desktopH = 0;
        DesktopSize(&desktopW, &desktopH);
        const int fits = ResolutionThatFits(ResolutionIndex, desktopW, desktopH);
        if (fits != ResolutionIndex) SetDisplayMode(fits);
    }
    screen = new TScreen(screenWidth, screenHeight, bitsPerPixel, videoFlags);

    if (audio) RequestMixer();
    if (joysticks) RequestJoysticks();

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    SDL_EnableUNICODE(1);
    SDL_WM_SetCaption(Latin1ToUtf8(GetText(kTextWindowTitle)).c_str(), Latin1ToUtf8(GetText(kTextIconTitle)).c_str());

    LoadAppPalette();
    SetWindowIcon();

    defaultPointer = LoadImageKeyed(resources, kGroupPointers, 0, kPointerClear);
    if (!defaultPointer) FatalError(GetText(kTextNoPointer), "App Default Cursor");
    SDL_ShowCursor(SDL_DISABLE);

    UseTheme(ProgramTheme());
    LoadDefaultFont();
    SetThemeChangedHook(ThemeChanged);

    mouse = new TMouse(defaultPointer);
    InstallEventFilter();
    InstallQuitSignals();
    InstallSwitchTranslation();
    SetFramePresenter([this] { return PresentAndBringUpTheRest(); });
}

// The first screen is shown before the sound and the joysticks come up: the
// mixer and its decoders, the sound server and the device scan would
// otherwise delay the first picture a child sees. They come up in the first
// iteration after it that has nothing new to show (the window system's
// first repaint request is answered before). A mixer the settings require
// that cannot open still ends the program.
bool TApp::PresentAndBringUpTheRest() {
    bool shown = PresentFrame();
    if (shown) firstFrameShown_ = true;
    if (!shown && firstFrameShown_ && !restUp_) {
        restUp_ = true;
        if (!OpenRequestedAudio() && audioRequired == 1) FatalError(GetText(kTextNoSound), SDL_GetError());
        OpenRequestedJoysticks();
    }
    return shown;
}

TApp::~TApp() {
    delete above;
    above = nullptr;
    ClearCommands();
    if (!broughtUp_) return;

    SetFramePresenter(nullptr);
    RemoveSwitchTranslation();
    delete mouse;
    mouse = nullptr;
    SDL_FreeSurface(defaultPointer);
    defaultPointer = nullptr;

    std::memset(palette, 0, sizeof(palette));
    if (screen) screen->SetPalette(palette);

    CloseCachedFonts();
    SetThemeChangedHook(nullptr);
    for (TFont* f : retiredFonts) CloseFont(f);
    retiredFonts.clear();
    if (screen) {
        if (screen->font) CloseFont(screen->font);
        delete screen;
        screen = nullptr;
    }
    // The window goes at once: closing the sound device and the rest of
    // SDL can take a second, which would otherwise show a black window.
    if (!PumpingEvents()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    CloseAudio();

    delete resources;
    resources = nullptr;
    SetStringTable(nullptr, 0);
    ReleaseLanguage();
    delete[] stringTable;
    stringTable = nullptr;
}

void TApp::HandleEvent(TEvent* e) {
    const SDL_Event& s = e->sdl;
    switch (s.type) {
    case SDL_KEYDOWN:
        if (s.key.keysym.sym == SDLK_q || s.key.keysym.sym == SDLK_F4) {
            bool ctrl = (s.key.keysym.mod & KMOD_CTRL) != 0;
            bool alt = (s.key.keysym.mod & KMOD_ALT) != 0;
            if (ctrl != alt) PostCommand(kCmdQuit);
        }
        break;
    case SDL_QUIT:
        PostCommand(kCmdQuit);
        break;
    case SDL_ACTIVEEVENT:
        if (s.active.state & SDL_APPMOUSEFOCUS) {
            if (s.active.gain)
                RequestPointerResync();
            else if (mouse)
                mouse->visible = 0;
        }
        if (s.active.state & SDL_APPACTIVE) {
            if (s.active.gain) {
                if (screen) {
                    // Shown at the end of this iteration, with the pointer.
                    TRect clip = screen->clip;
                    screen->ResetClip();
                    screen->MarkChanged(0, 0, screen->width - 1, screen->height - 1);
                    screen->SetClip(clip.x1, clip.y1, clip.x2, clip.y2);
                }
                iconified = 0;
            } else {
                iconified = 1;
            }
        }
        break;
    case SDL_VIDEOEXPOSE:
        // The window system repainted from the surface, where the pointer
        // is not drawn.
        ForcePresent();
        break;
    default:
        break;
    }
    if (e->mouseMoved && mouse) mouse->MoveTo(e->mouseX, e->mouseY);
}

int SelectResolution(int defaultIndex) {
    static constexpr const char* modes[] = {"640x480", "800x600", "1024x768"};
    std::string value = ReadSetting("RESOLUTION", "");
    int index = defaultIndex;
    for (int i = 0; i < 3; i++) {
        if (strcasecmp(value.c_str(), modes[i]) == 0) {
            index = i + 1;
            SetDisplayMode(index);
        }
    }
    return index;
}

int ResolutionThatFits(int index, int desktopW, int desktopH) {
    static constexpr int widths[] = {640, 800, 1024}, heights[] = {480, 600, 768};
    if (index < 1 || index > 3) index = 1;
    if (desktopW <= 0 || desktopH <= 0) return index;
    while (index > 1 && (widths[index - 1] > desktopW || heights[index - 1] > desktopH)) --index;
    return index;
}

std::string JoinArguments(int argc, const char* const* argv) {
    std::string name;
    for (int i = 1; i < argc; i++) {
        if (i > 1) name += ' ';
        name += argv[i];
    }
    return name;
}

bool LoadCommandLineUser(const char* name) {
    static_assert(sizeof(UserSettings) == kProfileRecordSize, "profile record size");
    currentUserName[0] = 0;
    // The command line speaks UTF-8; names typed in the program are Latin-1.
    std::string latin1 = Utf8ToLatin1(name);
    return LoadProfile(latin1.c_str(), currentUserName, &currentSettings, kProfileRecordSize) == 1;
}

void ChooseDataFolder(const char* appId) {
    // An installed program never writes beside its data, even where it
    // could (run as root, or from an unpacked package).
    // Installed, the per-user folder is the one meant; otherwise it stands
    // in for the current folder, where the teacher keeps the class's data.
    const bool installed = RunsInstalled();
    const bool readOnly = !installed && IsFolderReadOnly();
    SetDataFolder(installed || readOnly ? FallbackDataFolder(appId).c_str() : "", readOnly);
}
