// One visit to the number line: prepares the sound archive, the templates
// and the activity log, puts the exercise screen above itself and hands over
// to the next screen when the exercises are done or the child leaves.
#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include "base/datafile.h"
#include "game/play/gamecontext.h"
#include "game/model/usersettings.h"

class TDorvaGameContext : public TGameContext {
public:
    // The activity journal of this visit (made in Start, closed in Stop);
    // the exercise screen borrows it through its control link.
    std::unique_ptr<TDataFile> journal;

    // The game of the pupil with these settings, or the guided lesson.
    TDorvaGameContext(const UserSettings& pupil, bool demonstration);
    ~TDorvaGameContext() override;
    void Start() override;
    void HandleEvent(TEvent* e) override;
    void Idle() override;
    void Stop() override;

private:
    UserSettings pupil_;
    bool demonstration_ = false;
    bool failureTold = false;   // that this game's results cannot be kept
    void EndGame();
    // Tells the teacher what the journal's notices say: that the results
    // cannot be kept (once a game) and what was mended in the journal.
    void TellJournalNotices();
};

// The message that tells the teacher about a notice of the store: its title
// and text. Texts of group 12 of the string file.
struct TJournalMessage {
    std::string title, text;
};
TJournalMessage JournalMessage(const TDataFile::Notice& notice);
// Called with every such message the game shows; null: nobody. For tests.
void SetJournalMessageWatcher(std::function<void(const TJournalMessage&)> watcher);

// What follows a game: the game knows no menus, so the shell registers
// a maker of the screen the game hands over to (the main menu). Without one,
// or when it makes nothing, the program ends with the game.
using TGameEndHook = TContext* (*)();
void SetGameEndHook(TGameEndHook hook);

// The local date and time written into the start records; tests pin it.
// Null restores the system clock.
void SetGameWallClock(std::function<std::tm()> clock);
