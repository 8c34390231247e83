/*
 * Lays out the settings page, with selectors bound by pointer to fields of currentSettings, so
 * that a click there needs no further handling. Buttons that step through values send commands
 * instead; HandleEvent works out the next value, stores it and refreshes the picture or captions
 * through ShowAnimal or ShowLanguages. Idle follows the music switch and the background style,
 * which the selectors change without a command, and enables the controls that depend on them. A
 * new screen language or theme posts kCmdLanguageChanged, since the whole menu has to be rebuilt.
 */
#include "screens/options.h"

#include "core/commands.h"
#include "generated/archivegroups.h"
#include "game/model/gamecommands.h"
#include "screens/menucommands.h"
#include "ui/uicommands.h"
#include "core/display.h"
#include "core/event.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/joinfile.h"
#include "platform/language.h"
#include "screens/musicdialog.h"
#include "ui/button.h"
#include "ui/colorselector.h"
#include "ui/selector.h"
#include "ui/theme.h"

namespace {

constexpr bool kMusicDialogWired = true;
TDialog* NewMusicDialog() {
    auto S = ScaleToScreen;
    return new TMusicDialog(S(160), S(80), S(480), S(400));
}

// Asked by both the constructor and Idle, so the button starts in the same state that later
// changes would give it.
bool MusicButtonEnabled() { return kMusicDialogWired && currentSettings.musicOn; }

// Text of the options' language group: the name of each language in itself.
constexpr int kOptionsTexts = 8;
constexpr int kLanguageNames = 30;         // 30..34 by language index
constexpr int kProgramLanguageText = 35;   // "Screens:"
constexpr int kPupilLanguageText = 36;     // "Game:"
constexpr int kSameLanguageText = 37;      // the game in the screens' language
constexpr int kThemeText = 38;             // "Look:"
constexpr int kThemeNames = 39;            // 39..40 by theme

// Joins a caption and a language name with a space. A negative index stands for "same as the
// screens"; index 2 takes text 32.
std::string LanguageLabel(int title, int language) {
    const char* name = language < 0 ? GetText(kOptionsTexts, kSameLanguageText)
                                     : GetText(kOptionsTexts, kLanguageNames + language);
    return std::string(GetText(kOptionsTexts, title)) + " " + name;
}

}  // namespace

TOptionsDialog::TOptionsDialog(int ax1, int ay1, int ax2, int ay2) : TDialog(ax1, ay1, ax2, ay2, 0) {
    auto S = ScaleToScreen;
    // The three portraits are loaded once, from the archive group for the current resolution, so
    // stepping through them needs no further loading.
    for (int i = 0; i < 3; ++i)
        characterPictures[i] = LoadImage(nullptr, static_cast<uint16_t>(kGroupPortraits + ResolutionIndex), i);
    TRect q;
    RelativeRect(&q, S(20), S(50), S(340), S(190));
    generalChecks = new TCheckBoxes(q.x1, q.y1, q.x2, q.y2, "", 0, &currentSettings.logExercises,
                                    NewItem(GetText(8, 5), -1, NewItem(GetText(8, 10), -1, NewItem(GetText(8, 11), -1))));
    Insert(generalChecks);
    RelativeRect(&q, S(360), S(50), -S(20), S(190));
    soundChecks = new TCheckBoxes(q.x1, q.y1, q.x2, q.y2, "", 0, &currentSettings.speechOn,
                                  NewItem(GetText(8, 4), -1, NewItem(GetText(8, 3), -1, NewItem(GetText(8, 2), -1))));
    Insert(soundChecks);
    RelativeRect(&q, S(360), S(210), -S(20), S(250));
    musicButton = new TTextButton(q.x1, q.y1, q.x2, q.y2, GetText(8, 19), -1, kCmdMusicDialog,
                                  CenterText | CenterVertically);
    // The cached value matches the state set on the next line, so the first Idle finds nothing to
    // change.
    cachedMusicOn = currentSettings.musicOn;
    if (!MusicButtonEnabled()) musicButton->state &= ~Enabled;
    Insert(musicButton);
    RelativeRect(&q, S(20), S(210), S(340), -S(62));
    // The texts come in the order 12, 14, 13, 15, 16, so a style's text number can't be worked out
    // from its position in the list.
    backgrounds = new TRadioButtons(
        q.x1, q.y1, q.x2, q.y2, "", 0, &currentSettings.backgroundStyle,
        NewItem(GetText(8, 12), -1,
                NewItem(GetText(8, 14), -1,
                        NewItem(GetText(8, 13), -1, NewItem(GetText(8, 15), -1, NewItem(GetText(8, 16), -1))))));
    Insert(backgrounds);
    RelativeRect(&q, S(20), -S(54), S(340), -S(20));
    themeButton = new TTextButton(q.x1, q.y1, q.x2, q.y2, "", 0, kCmdNextTheme, CenterText | CenterVertically);
    themeButton->text = std::string(GetText(kOptionsTexts, kThemeText)) + " " +
                        GetText(kOptionsTexts, kThemeNames + CurrentTheme());
    Insert(themeButton);
    RelativeRect(&q, S(360), S(260), -S(20), -S(110));
    colourSelector = new TColorSelector(q.x1, q.y1, q.x2, q.y2, 0, &currentSettings.backgroundColour);
    Insert(colourSelector);
    RelativeRect(&q, S(360), -S(100), -S(20), -S(20));
    characterButton = new TImageButton(q.x1, q.y1, q.x2, q.y2, static_cast<SDL_Surface*>(nullptr), 0,
                                       kCmdNextAnimal, 0);
    Insert(characterButton);
    // The button was made without a picture; this gives it the one for the stored character.
    ShowAnimal();
    RelativeRect(&q, S(20), S(8), S(270), S(42));
    programLanguageButton = new TTextButton(q.x1, q.y1, q.x2, q.y2, "", 0, kCmdNextProgramLanguage,
                                            CenterText | CenterVertically);
    Insert(programLanguageButton);
    RelativeRect(&q, S(280), S(8), -S(60), S(42));
    pupilLanguageButton = new TTextButton(q.x1, q.y1, q.x2, q.y2, "", 0, kCmdNextPupilLanguage,
                                          CenterText | CenterVertically);
    Insert(pupilLanguageButton);
    ShowLanguages();
    Open();
    // Out of use behind a landscape, the palette keeps its place.
    colourShown = currentSettings.backgroundStyle == 1;
    // Same test as in Idle: the palette works only with background style 1.
    if (!colourShown) colourSelector->state &= ~Enabled;
    SelectControl(generalChecks);
}

TOptionsDialog::~TOptionsDialog() {
    // The button lets go of its picture before the surfaces are freed, because it is still alive
    // here and would otherwise point to freed memory.
    if (characterButton) characterButton->SetImage(nullptr, false);
    for (SDL_Surface*& p : characterPictures)
        if (p) SDL_FreeSurface(p);
}

// Characters count from 1, pictures from 0: character 3 shows characterPictures[2]. A value
// outside 1 to 3 leaves the button without a picture.
void TOptionsDialog::ShowAnimal() {
    int c = currentSettings.character;
    characterButton->SetImage(c >= 1 && c <= 3 ? characterPictures[c - 1] : nullptr, false);
}

void TOptionsDialog::ShowLanguages() {
    programLanguageButton->text = LanguageLabel(kProgramLanguageText, CurrentLanguage());
    // The setting counts languages from 1, the text tables from 0, so a stored 2 gives index 1.
    int own = currentSettings.language - 1;
    // A value that means "the screens' language", or an index past the last language, is passed on
    // as -1 and shown as the same-language text.
    bool known = currentSettings.language != kPupilLanguageProgram && own < kLanguageCount;
    pupilLanguageButton->text = LanguageLabel(kPupilLanguageText, known ? own : -1);
}

void TOptionsDialog::Idle() {
    TDialog::Idle();
    // Only what changed is drawn again.
    if (currentSettings.musicOn != cachedMusicOn) {
        cachedMusicOn = currentSettings.musicOn;
        musicButton->SetState(Enabled, MusicButtonEnabled());
    }
    // Compared with the last applied state, because Idle runs again and again and the palette
    // should change state only when the style crosses into or out of 1.
    bool show = currentSettings.backgroundStyle == 1;
    if (show != colourShown) {
        colourShown = show;
        colourSelector->SetState(Enabled, show);
    }
}

void TOptionsDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    if (e->command == kCmdNextAnimal) {
        int c = currentSettings.character;
        // Steps 1, 2, 3 and back to 1; a value outside that range also lands on 1, so a bad
        // setting mends itself at the first click.
        currentSettings.character = c >= 1 && c < 3 ? c + 1 : 1;
        ShowAnimal();
        characterButton->Redraw();
    } else if (e->command == kCmdNextProgramLanguage) {
        // The teacher's screens change at once: the menu builds itself again.
        int next = (CurrentLanguage() + 1) % kLanguageCount;
        // The language is saved and put in use before the command is posted, so that the menu
        // finds the new texts when it rebuilds itself.
        SaveProgramLanguage(next);
        UseLanguage(next);
        PostCommand(kCmdLanguageChanged);
    } else if (e->command == kCmdNextPupilLanguage) {
        // The screens' language, then each language in turn.
        int own = currentSettings.language - 1;
        bool known = currentSettings.language != kPupilLanguageProgram && own < kLanguageCount;
        // A known language at index 1 passes 2, the following index; from "same as the screens"
        // the round starts at index 0. After the last language the argument equals kLanguageCount,
        // and PupilLanguageValue decides what is stored for it.
        currentSettings.language = PupilLanguageValue(known ? own + 1 : 0);
        ShowLanguages();
        pupilLanguageButton->Redraw();
    } else if (e->command == kCmdNextTheme) {
        // Like the language: kept for the next start, the menu built anew.
        int next = (CurrentTheme() + 1) % kThemeCount;
        SaveProgramTheme(next);
        UseTheme(next);
        PostCommand(kCmdLanguageChanged);
    } else if (e->command == kCmdMusicDialog) {
        if (TDialog* music = NewMusicDialog()) {
            // A dialog that OpenChild turns down has no other owner and is deleted here.
            if (!OpenChild(music)) delete music;
        }
    }
}
