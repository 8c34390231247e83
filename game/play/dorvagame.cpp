#include "game/play/dorvagame.h"

#include "core/commands.h"
#include "core/event.h"
#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "game/play/democontext.h"
#include "game/play/dorvacontext.h"
#include "game/model/exercise.h"
#include "game/scene/speech.h"
#include "game/model/usersettings.h"
#include "platform/audio.h"
#include "platform/extdev.h"
#include "platform/language.h"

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

void SetGameWallClock(std::function<std::tm()> clock) { wallClock = clock ? std::move(clock) : SystemClock; }

TDorvaGameContext::TDorvaGameContext() = default;
TDorvaGameContext::~TDorvaGameContext() = default;

void TDorvaGameContext::Start() {
    // The game speaks and writes the pupil's language; the teacher's screens
    // come back in the program's.
    UseLanguage(PupilLanguage(currentSettings));
    // The sound archive first: a game that cannot talk stops before it has
    // written anything.
    OpenSoundArchive();
    SetMusicVolume();
    // The child's switches (nothing to open without switch control).
    OpenExternalDevice(currentSettings.control);

    journal = std::make_unique<TDataFile>(kRecordSize);
    journal->journalEnabled = currentSettings.logExercises && !demoMode ? 1 : 0;
    if (journal->journalEnabled) {
        if (journal->FindUser(currentUserName))
            journal->StorePayload(currentUserName, &currentSettings);
        else
            journal->AddUser(currentUserName, &currentSettings);
        journal->SetCurrentUser(currentUserName);
        journal->Save();
    }
    std::tm now = wallClock();
    LogDate(*journal, now);
    LogTime(*journal, now);
    LogLevel(*journal, currentSettings.level);

    LoadLocalExerciseTexts();
    TDorvaContext* exercises = demoMode ? static_cast<TDorvaContext*>(new TDorvaDemoContext()) : new TDorvaNormalContext();
    exercises->link.journal = journal.get();
    SetAbove(this, exercises);
}

void TDorvaGameContext::HandleEvent(TEvent* e) {
    TranslateSwitches(ExternalDevice(), e);
    TGameContext::HandleEvent(e);
    if (exitAnswer) {
        if (journal) LogGameLeft(*journal);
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
    UseLanguage(ProgramLanguage());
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
    // The screen above may outlive this Stop by a moment: it must not write
    // into a closed journal.
    if (auto* exercises = dynamic_cast<TDorvaContext*>(above)) exercises->link.journal = nullptr;
    journal.reset();
    ReleaseExerciseTexts();
    CloseExternalDevice();
    if (CurrentLanguage() != ProgramLanguage()) UseLanguage(ProgramLanguage());
}
