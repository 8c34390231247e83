// Whole games on the real program objects, driven by a scripted child:
// the application object is built in a scratch folder holding links to the
// built data, on SDL's dummy drivers without a mixer, with an injected clock
// that advances a fixed step per loop iteration. The child is a function the
// root context calls at the start of every iteration, in the main loop and
// in every nested modal loop alike; it looks at the screen and pushes key
// presses. The game's journal is read back from the scratch folder.
#pragma once
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/clock.h"
#include "core/commands.h"
#include "core/context.h"
#include "core/display.h"
#include "core/event.h"
#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "game/scene/cangaroo.h"
#include "game/play/dorvacontext.h"
#include "game/play/dorvagame.h"
#include "game/model/exercise.h"
#include "game/model/usersettings.h"
#include "platform/screen.h"

namespace gamescript {

// One journal entry.
struct Record {
    int32_t kind;
    std::vector<unsigned char> data;
    bool operator==(const Record& o) const { return kind == o.kind && data == o.data; }
};

inline std::string Show(const Record& r) {
    std::string s = "{" + std::to_string(r.kind) + ", \"";
    for (unsigned char c : r.data) {
        if (c >= 32 && c < 127) {
            s += static_cast<char>(c);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            s += hex;
        }
    }
    return s + "\"}";
}

inline std::string Show(const std::vector<Record>& v) {
    std::string s;
    for (const Record& r : v) s += Show(r) + "\n";
    return s;
}

// The records as the game writes them.
inline Record Text(int32_t kind, const std::string& text, size_t field) {
    Record r{kind, std::vector<unsigned char>(field, 0)};
    memcpy(r.data.data(), text.data(), std::min(text.size(), field));
    return r;
}
inline Record Int(int32_t kind, int32_t v) {
    Record r{kind, {}};
    for (int i = 0; i < 4; ++i) r.data.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return r;
}
inline Record Left() { return Record{LogKindGameLeft, {}}; }
inline Record ExerciseRecord(const std::string& line) { return Text(LogKindExercise, line, 20); }
inline Record Answer(int32_t v) { return Int(LogKindAnswer, v); }
inline Record AnswerTime(uint32_t ms) {
    char t[10];
    FormatAnswerTime(ms, t);
    return Text(LogKindAnswerTime, std::string(t, strnlen(t, 10)), 10);
}

// The pinned wall clock of every scripted game: 05/03/2024 09:07:02.
inline std::tm PinnedTime() {
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 2;
    t.tm_year = 124;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 2;
    return t;
}
inline std::vector<Record> StartRecords(int32_t level) {
    return {Text(LogKindDate, "05/03/2024", 11), Text(LogKindTime, "09:07:02", 9), Int(LogKindLevel, level)};
}

// The application object with the scripted child in its event handler.
class ScriptApp : public TApp {
public:
    std::function<void(ScriptApp&)> child;
    uint32_t* clock;
    uint32_t step;
    long iterations = 0;
    long limit;
    bool busy = false;   // this iteration carries a key, a switch press or release, or a command

    // Nothing of the child's is on its way: no key event waiting, no
    // command queued or being delivered now.
    bool Quiet() const {
        return !busy && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0 && !CommandsPending();
    }

    ScriptApp(uint32_t* c, uint32_t s, long maxIterations)
        : TApp("DORVA2", "resource.bin", "dorva.str"), clock(c), step(s), limit(maxIterations) {}

    void HandleEvent(TEvent* e) override {
        TApp::HandleEvent(e);
        if (getenv("DORVA_SCRIPT_TRACE")) Trace(e);
        // Keys used as switches arrive here already as switches.
        uint32_t edges = 0;
        for (int i = 0; i < kSwitchCount; ++i) edges |= SwitchBit(i, kSwitchPressed | kSwitchReleased);
        busy = e->command != 0 || (e->keyFlags & (kKeyDown | kKeyUp)) != 0 || (e->switchFlags & edges) != 0;
        if (child) child(*this);
        *clock += step;
        if (++iterations == limit) {
            ADD_FAILURE() << "the game did not end within " << limit << " loop iterations";
            PostCommand(kCmdQuit);
        }
    }

    // One line whenever what the child sees changes (set DORVA_SCRIPT_TRACE).
    void Trace(const TEvent* e) {
        TDorvaContext* s = Screen();
        TCangaroo* a = Animal();
        std::string line = "modal " + std::to_string(ModalDepth()) + " state " +
                           std::to_string(a ? s->motion.State() : -1) + " prev " + std::to_string(a ? s->motion.PreviousState() : -1) +
                           " pos " + std::to_string(a ? a->position : 0) + " ready " + std::to_string(a && s->motion.Ready() ? 1 : 0);
        if (line != lastTrace || e->command) {
            fprintf(stderr, "[%ld t=%u cmd=%d key=%u] %s\n", iterations, *clock, e->command, e->keyCode, line.c_str());
            lastTrace = line;
        }
    }
    std::string lastTrace;

    // The exercise screen of the running game, or null.
    TDorvaContext* Screen() const {
        for (TContext* c = above; c; c = c->above)
            if (auto* game = dynamic_cast<TDorvaGameContext*>(c)) return game->started ? dynamic_cast<TDorvaContext*>(game->above) : nullptr;
        return nullptr;
    }
    TCangaroo* Animal() const {
        TDorvaContext* s = Screen();
        return s ? s->animal.get() : nullptr;
    }
};

// A key going down and, one iteration later, up (buttons act on release).
inline void PushKey(SDLKey sym, uint16_t unicode = 0, SDLMod mods = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mods;
    e.key.keysym.unicode = unicode;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.unicode = 0;
    SDL_PushEvent(&e);
}

// Runs games in a scratch folder that links the built data.
class GameTest : public ::testing::Test {
public:
    uint32_t now = 100000;
    std::string folder;
    std::string oldFolder;
    UserSettings settings = defaultSettings;
    int resolution = 1;
    uint32_t step = 10;   // game milliseconds per loop iteration
    bool audio = false;   // open the mixer (SDL's dummy driver plays in real time)
    long limit = 200000;

    static std::string DataDir() {
        const char* b = getenv("DORVA_BINARY_DIR");
        return std::string(b ? b : ".") + "/gamedata";
    }

    void SetUp() override {
        char cwd[4096];
        oldFolder = getcwd(cwd, sizeof cwd) ? cwd : ".";
        char tmpl[] = "/tmp/dorva_game_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
        std::string data = DataDir();
        if (access((data + "/resource.bin").c_str(), R_OK) != 0) GTEST_SKIP() << "no built data in " << data;
        for (const char* name : {"resource.bin", "wave.bin", "dorva.str", "fonts", "music", "ESERCIZI.TXT"})
            ASSERT_EQ(symlink((data + "/" + name).c_str(), (folder + "/" + name).c_str()), 0) << name;
        settings.logExercises = 1;
        settings.musicOn = 0;
        SetGameWallClock(PinnedTime);
    }

    void TearDown() override {
        SetGameWallClock(nullptr);
        SetTimeSource(nullptr);
        SetLoopSleep(nullptr);
        SetGameEndHook(nullptr);
        if (chdir(oldFolder.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << oldFolder;
        if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
        currentSettings = defaultSettings;
        currentUserName[0] = 0;
        SetDisplayMode(1);
    }

    void WriteConfig() {
        const char* res[4] = {"", "640x480", "800x600", "1024x768"};
        FILE* f = fopen((folder + "/config.ini").c_str(), "w");
        ASSERT_NE(f, nullptr);
        fprintf(f, "[global]\nRESOLUTION=%s\nFULLSCREEN=0\nAUDIO=%d\nJOYSTICK=0\n", res[resolution], audio ? 1 : 0);
        fclose(f);
    }

    // The scratch folder's path of a file.
    std::string Path(const std::string& name) const { return folder + "/" + name; }

    // Stores the profile with the store's own code, makes it current and
    // plays one game to its end with `child` (srand pins the exercises).
    // A second game in the same test finds the profile stored already.
    void Play(std::function<void(ScriptApp&)> child, unsigned seed = 1) {
        ASSERT_EQ(chdir(folder.c_str()), 0);
        WriteConfig();
        {
            TDataFile store("", sizeof(UserSettings));
            if (store.FindUser("Anna"))
                store.StorePayload("Anna", &settings);
            else
                store.AddUser("Anna", &settings);
            store.Save();
        }
        strcpy(currentUserName, "Anna");
        currentSettings = settings;
        SetTimeSource([this] { return now; });
        SetLoopSleep([](uint32_t) {});
        SelectResolution(1);
        ScriptApp* app = new ScriptApp(&now, step, limit);
        application = app;
        std::srand(seed);
        app->child = std::move(child);
        SetAbove(app, new TDorvaGameContext(currentSettings, demoMode != 0));
        ::Run(app);
        delete app;
        application = nullptr;
    }

    std::vector<Record> Journal() {
        std::vector<Record> out;
        FILE* f = fopen((folder + "/DATA/USERS.DAT").c_str(), "rb");
        if (!f) return out;
        unsigned char head[4];
        if (fread(head, 1, 4, f) != 4) {
            fclose(f);
            return out;
        }
        for (;;) {
            unsigned char h[12];
            if (fread(h, 1, 12, f) != 12) break;
            auto le = [&](int i) { return static_cast<int32_t>(h[i] | h[i + 1] << 8 | h[i + 2] << 16 | h[i + 3] << 24); };
            Record r{le(4), std::vector<unsigned char>(static_cast<size_t>(le(8)))};
            if (!r.data.empty() && fread(r.data.data(), 1, r.data.size(), f) != r.data.size()) break;
            out.push_back(r);
        }
        fclose(f);
        return out;
    }
};

}  // namespace gamescript
