// Screens driven like the program drives them: the built data folder's
// strings, pictures, palette and fonts on an offscreen screen, a chain of
// contexts under a bare root, and real SDL key and mouse events through the
// event pump, one loop iteration at a time.
#pragma once
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/commands.h"
#include "generated/archivegroups.h"
#include "game/model/gamecommands.h"
#include "screens/menucommands.h"
#include "ui/uicommands.h"
#include "core/context.h"
#include "core/event.h"
#include "base/folder.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/screen.h"
#include "ui/dialog.h"
#include "ui/menucontext.h"
#include "ui/theme.h"
#include "../ui/support.h"

namespace menutest {

inline std::string GameData() {
    const char* bin = std::getenv("DORVA_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/gamedata";
}

class MenuTest : public ::testing::Test {
protected:
    uitest::Env env;
    std::string oldDir, dir;   // dir: the data folder, ends in '/'
    std::vector<unsigned char> strings;
    TContext root;
    uint32_t now = 1000;
    bool quit = false;
    int theme = kThemeClassic;   // pixel checks were written for the classic look

    void SetUp() override { SetUpAt(640, 480); }

    void SetUpAt(int w, int h) {
        std::string data = GameData();
        struct stat st;
        if (stat((data + "/resource.bin").c_str(), &st) != 0 || stat((data + "/dorva.str").c_str(), &st) != 0)
            GTEST_SKIP() << "no built data folder at " << data;
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldDir = buf;
        char tmpl[] = "/tmp/dorva-menus-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        // The fonts for the menus; the rest for a game started from them.
        for (const char* name : {"fonts", "wave.bin", "music", "ESERCIZI.TXT"})
            ASSERT_EQ(symlink((data + "/" + name).c_str(), (dir + name).c_str()), 0) << name;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        SetDataFolder("");
        size_t size = 0;
        unsigned char* table = LoadStringTable((data + "/dorva.str").c_str(), &size);
        ASSERT_NE(table, nullptr);
        strings.assign(table, table + size);
        delete[] table;
        SetStringTable(strings.data(), strings.size());
        resources = new TJoinFile((data + "/resource.bin").c_str());
        ASSERT_GT(resources->ReadDirectory(), 0);
        MakeScreen(w, h);
        strcpy(currentUserName, "");
        currentSettings = defaultSettings;
        SetTimeSource([this] { return now; });
        ClearCommands();
    }

    // The real look: the archive's palette and the fonts the program picks
    // for the look `theme`.
    void MakeScreen(int w, int h) {
        env.Make(w, h, uitest::FontKind::None);
        UseTheme(theme);
        ReadPalette(resources, 2, 0, palette);
        if (w == 640 && !Theme().TrueTypeAt640()) {
            TJoinElement* entry = resources->LoadEntry(kGroupBitmapFonts, 0);
            ASSERT_NE(entry, nullptr);
            env.font = LoadBitmapFont(entry->data, static_cast<size_t>(entry->dataSize));
            resources->ReleaseEntry(entry);
        } else {
            env.font = OpenFont("fonts/menu.ttf", MenuFontSize());
        }
        ASSERT_NE(env.font, nullptr);
        env.scr->font = env.font;
    }

    void TearDown() override {
        SetAbove(&root, nullptr);
        ClearCommands();
        SetTimeSource(nullptr);
        env.Drop();
        delete resources;
        resources = nullptr;
        SetStringTable(nullptr, 0);
        if (dir.empty()) return;
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        chmod(dir.c_str(), 0755);
        std::string cmd = "chmod -R u+w '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }

    // The topmost context and its top dialog.
    TContext* Top() {
        TContext* c = &root;
        while (c->above) c = c->above;
        return c;
    }
    TDialog* TopDialog() {
        TMenuContext* m = dynamic_cast<TMenuContext*>(Top());
        return m ? m->topDialog : nullptr;
    }
    template <class T>
    T* TopAs() {
        return dynamic_cast<T*>(TopDialog());
    }

    // One iteration of the main loop: pump, offer from the root upwards,
    // idle steps. Command 1 ends the run as the loop would.
    void Step() {
        TEvent e;
        PumpEvent(&e);
        root.consumed = 0;
        // A context that replaced itself is gone: stop before its `above`.
        for (TContext* c = &root; c; c = c->above) {
            c->HandleEvent(&e);
            if (root.consumed) break;
        }
        if (e.command == kCmdQuit) quit = true;
        root.consumed = 0;
        for (TContext* c = &root; c; c = c->above) {
            c->Idle();
            if (root.consumed) break;
        }
    }
    // Iterations until the command queue is empty (at most a few dozen).
    void Settle() {
        Step();
        for (int i = 0; i < 40 && CommandsPending() && !quit; ++i) Step();
    }

    void PushKey(uint8_t type, SDLKey sym, uint16_t unicode, SDLMod mod) {
        SDL_Event ev = {};
        ev.type = type;
        ev.key.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = sym;
        ev.key.keysym.unicode = type == SDL_KEYDOWN ? unicode : 0;
        ev.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    // A whole key press: down, one step, up, then until nothing is queued.
    void Press(SDLKey sym, uint16_t unicode = 0, SDLMod mod = KMOD_NONE) {
        PushKey(SDL_KEYDOWN, sym, unicode, mod);
        Step();
        PushKey(SDL_KEYUP, sym, unicode, mod);
        Settle();
    }
    void Type(const std::string& latin1) {
        for (unsigned char c : latin1) {
            SDLKey sym = static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c + 32 : c < 128 ? c : static_cast<int>(SDLK_WORLD_0));
            Press(sym, c, c >= 'A' && c <= 'Z' ? KMOD_LSHIFT : KMOD_NONE);
        }
    }
    void Click(int x, int y) {
        SDL_Event ev = {};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = static_cast<Uint16>(x);
        ev.motion.y = static_cast<Uint16>(y);
        PointerMotionFilter(&ev);   // what SDL's filter sees of a real motion
        Step();
        for (uint8_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            ev = {};
            ev.type = type;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = static_cast<Uint16>(x);
            ev.button.y = static_cast<Uint16>(y);
            SDL_PushEvent(&ev);
            Step();
        }
        Settle();
    }

    std::string ReadFile(const std::string& rel) const {
        std::string s;
        FILE* f = fopen((dir + rel).c_str(), "rb");
        if (!f) return s;
        int c;
        while ((c = fgetc(f)) != EOF) s += static_cast<char>(c);
        fclose(f);
        return s;
    }
};

}  // namespace menutest
