/*
 * Runs a whole game from opening its sounds, switches and log to handing over to whatever follows.
 * Start prepares the shared state and then puts the demo or normal context above this one;
 * HandleEvent watches for the two ways a game ends, and both go through EndGame. Stop releases
 * what Start acquired.
 */
#include "numberline/dorvagame.h"

#include "app/core/commands.h"
#include "app/core/event.h"
#include "base/datafile.h"
#include "numberline/activitylog.h"
#include "numberline/democontext.h"
#include "numberline/dorvacontext.h"
#include "numberline/exercise.h"
#include "numberline/speech.h"
#include "numberline/usersettings.h"
#include "platform/audio.h"
#include "platform/extdev.h"
#include "platform/externaldevice.h"

TDorvaGameContext* gameContext = nullptr;

namespace {

constexpr int32_t kRecordSize = sizeof(UserSettings);

TGameEndHook endHook = nullptr;

std::tm SystemClock() {
    std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::function<std::tm()> wallClock = SystemClock;

}  // namespace

void SetGameEndHook(TGameEndHook hook) { endHook = hook; }

// An empty function brings the system clock back, so wallClock can be called without a test.
void SetGameWallClock(std::function<std::tm()> clock) { wallClock = clock ? std::move(clock) : SystemClock; }

void TDorvaGameContext::Start() {
    gameContext = this;
    // The sound archive first: a game that cannot talk stops before it has
    // written anything.
    OpenSoundArchive();
    SetMusicVolume();
    // The child's switches (nothing to open without switch control).
    OpenExternalDevice(currentSettings.control);

    activityLog = new TDataFile(kRecordSize);
    activityLog->journalEnabled = currentSettings.logExercises && !demoMode ? 1 : 0;
    if (activityLog->journalEnabled) {
        // A known pupil's stored settings are overwritten with the current ones. Either way the
        // user exists before being made current.
        if (activityLog->FindUser(currentUserName))
            activityLog->StorePayload(currentUserName, &currentSettings);
        else
            activityLog->AddUser(currentUserName, &currentSettings);
        activityLog->SetCurrentUser(currentUserName);
        activityLog->Save();
    }
    // Read once, so that the date and the time describe the same moment even around midnight.
    std::tm now = wallClock();
    LogDate(*activityLog, now);
    LogTime(*activityLog, now);
    LogLevel(*activityLog, currentSettings.level);

    LoadExerciseTexts();
    if (demoMode)
        SetAbove(this, new TDorvaDemoContext());
    else
        SetAbove(this, new TDorvaNormalContext());
}

void TDorvaGameContext::HandleEvent(TEvent* e) {
    // Must precede the base handler, which then sees switch presses already translated.
    TranslateSwitches(ExternalDevice(), e);
    TGameContext::HandleEvent(e);
    if (exitAnswer) {
        if (activityLog) LogGameLeft(*activityLog);
        EndGame();
        return;
    }
    if (e->command == kCmdGameOver) {
        EndGame();
        return;
    }
    if ((e->keyFlags & kKeyDown) && (e->keyMods & kModCtrl) && e->keySym == SDLK_p) PostCommand(kCmdPrintScreen);
}

void TDorvaGameContext::EndGame() {
    TContext* next = endHook ? endHook() : nullptr;
    if (next) {
        ReplaceWith(this, next);
        return;
    }
    // Nothing to go back to: the program ends with the game.
    exitAnswer = 0;
    StopPropagation(this);
    PostCommand(kCmdQuit);
}

void TDorvaGameContext::Stop() {
    ReleaseSounds();
    CloseSoundArchive();
    delete activityLog;
    activityLog = nullptr;
    ReleaseExerciseTexts();
    CloseExternalDevice();
    // A game context started in the meantime has put itself here and must stay.
    if (gameContext == this) gameContext = nullptr;
}
