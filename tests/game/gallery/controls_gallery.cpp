// Draws the exercise screen's controls offscreen with the real pictures,
// fonts and texts, to look at: the command panel with the instruction in
// one and in two lines, the typed answer with the help button, the keypad,
// and the help messages of the exercise screen and of the guided lesson.
//   controls_gallery WIDTH OUTPUT_PREFIX   (run inside a built data folder)
// Writes OUTPUT_PREFIX-<scene>.bmp files.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generated/archivegroups.h"
#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "game/controls/answerfield.h"
#include "game/scene/animalmotion.h"
#include "game/scene/cangaroo.h"
#include "game/controls/commandpanel.h"
#include "game/controls/cont.h"
#include "game/controls/controllink.h"
#include "game/model/exercise.h"
#include "game/controls/infomessage.h"
#include "game/controls/instrbtn.h"
#include "game/controls/scannumber.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/screen.h"
#include "ui/button.h"
#include "ui/menucontext.h"

namespace {

// Puts up by hand what a running game would have ready (archive, texts, palette, fonts, settings),
// then draws one state of the controls after another on a 16-bit surface in memory and saves each.
// There is no event loop: main() calls the controls' own methods, and the clock `now` stays at
// 1000. Band loads the background pictures and works out where the controls go; its Draw() wipes
// the surface for a new scene. The controls use the pictures, the fonts and the global screen, so
// they are made after these and destroyed before them.
uint32_t now = 1000;

void Save(SDL_Surface* s, const std::string& prefix, const std::string& name) {
    std::string path = prefix + "-" + name + ".bmp";
    if (SDL_SaveBMP(s, path.c_str()) != 0) fprintf(stderr, "cannot write %s\n", path.c_str());
    else printf("%s\n", path.c_str());
}

// The bottom band of the exercise screen as the screen lays it out.
struct Band {
    SDL_Surface* home = nullptr;
    SDL_Surface* instruction[3] = {};
    SDL_Surface* operation = nullptr;
    SDL_Surface* panel = nullptr;
    int top = 0, panelTop = 0;
    TRect instructionRect, panelRect;

    Band() {
        // Groups for the three sizes follow one another, so the index is simply added to the first
        // one's number.
        int r = ResolutionIndex;
        home = LoadImage(nullptr, static_cast<uint16_t>(kGroupAnimal1Home + r), 0);
        for (int i = 0; i < 3; ++i) instruction[i] = LoadImage(nullptr, static_cast<uint16_t>(kGroupInstructionButton + r), i);
        operation = LoadImage(nullptr, static_cast<uint16_t>(kGroupOperationPanel + r), 0);
        panel = LoadImage(nullptr, static_cast<uint16_t>(kGroupCommandButtons + r), 12);
        // The band stands on the bottom edge and is as high as the home picture. With a home 120
        // high on a 480 screen and an instruction 30 high, top is 360 and panelTop 390.
        top = screenHeight - home->h;
        panelTop = top + instruction[0]->h;
        instructionRect = TRect{home->w, top, screenWidth - 1, panelTop};
        panelRect = TRect{screenWidth - panel->w + 1, panelTop, screenWidth + 1, screenHeight - 1};
    }
    // The controls are given these surfaces as plain pointers, so they must be gone before the
    // band is. In main() the band is declared first and therefore destroyed last.
    ~Band() {
        for (SDL_Surface* s : {home, instruction[0], instruction[1], instruction[2], operation, panel})
            if (s) SDL_FreeSurface(s);
    }
    // Fills the whole surface before anything else, so nothing of the previous scene stays
    // visible; the pictures come last, over the coloured areas.
    void Draw() {
        screen->FillRectMarked(0, 0, screenWidth - 1, screenHeight - 1, screen->MapRGB(150, 200, 240));
        screen->FillRectMarked(0, top - ScaleToScreen(40), screenWidth - 1, top - 1, screen->MapRGB(90, 170, 60));
        screen->Blit(0, top, home);
        screen->Blit(home->w, panelTop, operation);
        screen->Blit(PanelPictureX(panel), panelTop, panel);
    }
    int AnswerX() const { return home->w + ScaleToScreen(140) / 2 - 6; }
    int AnswerY() const { return panelTop + ScaleToScreen(76); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: controls_gallery WIDTH OUTPUT_PREFIX\n");
        return 2;
    }
    int w = atoi(argv[1]);
    // Taken from the width as given: for 700, h is 480 and the next line turns w into 640, so the
    // two still fit together.
    int h = w == 1024 ? 768 : w == 800 ? 600 : 480;
    if (w != 800 && w != 1024) w = 640;
    std::string prefix = argv[2];
    SDL_Init(SDL_INIT_VIDEO);
    SetTimeSource([] { return now; });
    resources = new TJoinFile("resource.bin");
    if (resources->ReadDirectory() <= 0) {
        fprintf(stderr, "no resource.bin here\n");
        return 1;
    }
    size_t size = 0;
    unsigned char* strings = LoadStringTable("dorva.str", &size);
    if (strings) SetStringTable(strings, size);
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    screen = new TScreen(target, w, h);
    if (TJoinElement* entry = resources->LoadEntry(2, 0)) {
        // Spreads 3-byte colours over 4-byte slots: colour 255 is read from bytes 765 to 767 and
        // goes to 1020 to 1022, while the fourth byte is left alone. A short entry ends the loop
        // before a colour that is not complete.
        for (int i = 0; i < 256 && entry->data && 3 * i + 2 < static_cast<int>(entry->dataSize); ++i)
            memcpy(&palette[4 * i], &entry->data[3 * i], 3);
        resources->ReleaseEntry(entry);
    }
    // The application's default font: the archive's bitmap font at 640x480,
    // the menu face above.
    TFont* menuFont = nullptr;
    if (w != 640) menuFont = OpenFont("fonts/menu.ttf", 16 * scaleNum / scaleDen);
    // Reached at 640 and also when the font file could not be opened.
    if (!menuFont) {
        if (TJoinElement* entry = resources->LoadEntry(5, 0)) {
            menuFont = LoadBitmapFont(entry->data, static_cast<size_t>(entry->dataSize));
            resources->ReleaseEntry(entry);
        }
    }
    screen->font = menuFont;
    TFont* textFont = OpenFont("fonts/verdana.ttf", ScaleToScreen(16));
    TFont* answerFont = OpenFont("fonts/mono.ttf", ScaleToScreen(16));
    currentSettings = defaultSettings;
    TExercise exercise;
    exercise.operation = 0;
    exercise.a = 3;
    exercise.b = 4;
    exercise.c = 7;
    {
        // This block ends the life of the band and the controls before the fonts, the screen and
        // the archive below are released.
        Band band;
        TControlLink link;
        TCangaroo animal(2, TCangaroo::UseCommands);
        TAnimalMotion motion;
        motion.Enter(kStateWaiting);
        link.animal = &animal;
        link.motion = &motion;
        link.exercise = &exercise;
        const TRect& ir = band.instructionRect;
        auto* instruction = new TInstrBtn(ir.x1, ir.y1, ir.x2, ir.y2, band.instruction[0], band.instruction[1],
                                          band.instruction[2], textFont, &link);

        // Level 2: the panel, the instruction in one line, then in two.
        band.Draw();
        instruction->SetText("Start at 3 and make 4 jumps to the ~right~.");
        instruction->Redraw();
        auto* commands = new TCommands(band.panelRect, &link, instruction, band.panel);
        commands->Redraw();
        Save(target, prefix, "panel-oneline");
        instruction->SetText("Start at 17 and jump back in jumps of 5. How many jumps? What is left?");
        instruction->SetState(Focused, true);   // as under the pointer
        commands->SelectControl(commands->right);
        Save(target, prefix, "panel-twolines");
        delete commands;
        // Later scenes redraw the same instruction and are to show it without the highlight.
        instruction->SetState(Focused, false);

        // Level 4: the typed answer, the help button after a wrong answer.
        band.Draw();
        instruction->SetText("Start at 3 and make 4 jumps to the ~right~.");
        instruction->Redraw();
        AnswerField field(band.AnswerX(), band.AnswerY(), answerFont, &link);
        field.SetEditable(true);
        TEvent e;
        // No window delivers events here, so the keys are made by hand; they go through the
        // field's own HandleEvent() and leave 12 typed.
        for (uint32_t c : {'1', '2'}) {
            ClearEvent(&e);
            e.keyFlags = kKeyDown;
            e.keyCode = c;
            field.HandleEvent(&e);
        }
        TCont help(band.panelRect, kHelpPictures, 'a', 13, band.panel);
        help.Redraw();
        Save(target, prefix, "answer");

        // Level 4 with switches: the keypad over the home, key 7 marked.
        currentSettings.control.switchControl = 1;
        band.Draw();
        instruction->Redraw();
        {
            AnswerField scanned(band.AnswerX(), band.AnswerY(), answerFont, &link);
            scanned.Borrow(instruction, &help);
            scanned.SetEditable(true);
            // Six steps on from the first key: 1 to 7.
            for (int i = 0; i < 6; ++i) scanned.keypad->FocusNext();
            help.Redraw();
            scanned.Draw();
            Save(target, prefix, "keypad");
        }
        currentSettings.control.switchControl = 0;

        // The help messages over the level-2 screen.
        band.Draw();
        instruction->Redraw();
        // The screen's own, then the guided lesson's.
        for (int n : {50, 60, 400, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220,
                      230, 250, 260, 270, 280, 290, 300, 310, 320, 330, 410, 420, 430, 440, 450, 460}) {
            // Made anew for each message and gone at the end of the pass. The band is not redrawn
            // in between, so a picture also holds whatever the message before it left on the
            // surface.
            TMenuContext menu(0);
            OpenDialog(&menu, new TInfoDialog(n, 3, 4, 7, 7));
            Save(target, prefix, "message" + std::to_string(n));
        }
        delete instruction;
    }
    CloseFont(textFont);
    CloseFont(answerFont);
    // The screen must not keep a pointer to a font that is closed in the next line.
    screen->font = nullptr;
    CloseFont(menuFont);
    delete screen;
    SDL_FreeSurface(target);
    // Takes the table out of use before its buffer is freed.
    SetStringTable(nullptr, 0);
    delete[] strings;
    delete resources;
    SDL_Quit();
    return 0;
}
