#include "game/play/dorvagame.h"

#include <cerrno>

#include "core/clock.h"
#include "core/commands.h"
#include "core/display.h"
#include "core/event.h"
#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "game/play/democontext.h"
#include "game/play/dorvacontext.h"
#include "game/model/exercise.h"
#include "game/scene/speech.h"
#include "game/model/usersettings.h"
#include "platform/audio.h"
#include "platform/config.h"
#include "platform/extdev.h"
#include "platform/language.h"
#include "platform/textids.h"
#include "ui/menucontext.h"
#include "ui/stddialogs.h"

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
std::function<void(const TJournalMessage&)> journalMessageWatcher;

}  // namespace

void SetGameEndHook(TGameEndHook hook) { endHook = hook; }

void SetGameWallClock(std::function<std::tm()> clock) { wallClock = clock ? std::move(clock) : SystemClock; }

TDorvaGameContext::TDorvaGameContext(const UserSettings& pupil, bool demonstration)
    : pupil_(pupil), demonstration_(demonstration) {}
TDorvaGameContext::~TDorvaGameContext() = default;

void TDorvaGameContext::Start() {
    // The game speaks and writes the pupil's language; the teacher's screens
    // come back in the program's.
    UseLanguage(PupilLanguage(pupil_));
    // The sound archive first: a game that cannot talk stops before it has
    // written anything.
    OpenSoundArchive();
    SetMusicVolume();
    // The child's switches (nothing to open without switch control).
    OpenExternalDevice(pupil_.control);

    journal = std::make_unique<TDataFile>(kRecordSize);
    journal->journalEnabled = pupil_.logExercises && !demonstration_ ? 1 : 0;
    if (journal->journalEnabled) {
        bool known = journal->FindUser(currentUserName) != nullptr;
        if (known)
            journal->StorePayload(currentUserName, &pupil_);
        else
            journal->AddUser(currentUserName, &pupil_);
        journal->SetCurrentUser(currentUserName);
        if (!journal->Save()) {
            if (known) {
                // Only the settings were not stored: the records still go
                // under the pupil's id.
                journal->TakeNotices();
            } else {
                // Records of a pupil who is not stored would belong to
                // nobody: the teacher is told (the store's notice) instead.
                journal->journalEnabled = 0;
            }
        }
    }
    std::tm now = wallClock();
    LogDate(*journal, now);
    LogTime(*journal, now);
    LogLevel(*journal, pupil_.level);

    LoadLocalExerciseTexts();
    TDorvaContext* exercises = demonstration_ ? static_cast<TDorvaContext*>(new TDorvaDemoContext(pupil_))
                                            : new TDorvaNormalContext(pupil_);
    exercises->link.journal = journal.get();
    SetAbove(this, exercises);
}

void TDorvaGameContext::Idle() {
    TGameContext::Idle();
    TellJournalNotices();
}

void TDorvaGameContext::HandleEvent(TEvent* e) {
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

void SetJournalMessageWatcher(std::function<void(const TJournalMessage&)> watcher) {
    journalMessageWatcher = std::move(watcher);
}

TJournalMessage JournalMessage(const TDataFile::Notice& notice) {
    switch (notice.kind) {
    case TDataFile::JournalCut:
        return {GetText(kTextResultsDamaged), GetText(kTextDamagedEntryRemoved)};
    case TDataFile::JournalSetAside: {
        std::string text = GetText(kTextOldResultsKeptAs);
        size_t at = text.find("%F");
        if (at != std::string::npos) text.replace(at, 2, notice.file);
        return {GetText(kTextResultsDamaged), text};
    }
    case TDataFile::JournalNotWritten:
    case TDataFile::UserNotStored:
    default:
        break;
    }
    TTextId why = kTextResultsNotWritten;
    switch (notice.error) {
    case EROFS:
    case EACCES:
    case EPERM:
        why = kTextResultsReadOnly;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        why = kTextDiskFull;
        break;
    default:
        break;
    }
    return {GetText(kTextResultsNotKept), GetText(why)};
}

void TDorvaGameContext::TellJournalNotices() {
    if (!journal) return;
    for (const TDataFile::Notice& n : journal->TakeNotices()) {
        bool failure = n.kind == TDataFile::JournalNotWritten || n.kind == TDataFile::UserNotStored;
        if (failure && failureTold) continue;
        failureTold = failureTold || failure;
        TJournalMessage m = JournalMessage(n);
        if (journalMessageWatcher) journalMessageWatcher(m);
        // The child's time does not run while the teacher reads.
        PauseClock();
        TMenuContext* modal = new TMenuContext(kCmdEndModal);
        OpenDialog(modal, new TMessageDialog(ScaleToScreen(320), ScaleToScreen(240), m.title.c_str(), m.text.c_str(), 0));
        RunModal(this, modal);
        ResumeClock();
    }
}
