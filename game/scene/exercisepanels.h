// The band under the number line on the exercise screen: the animal's home
// with the jump length, the instruction button's pictures, the operation
// panel with the exercise written out, and the command panel's background.
// Owns its pictures and its font; the screen decides when each part shows.
#pragma once
#include <cstdint>
#include <memory>
#include <SDL/SDL.h>
#include "platform/screen.h"
#include "platform/font.h"

struct TExercise;

// Pictures loaded into a fixed array, freed with the owner.
template <int N>
class TPictureSet {
public:
    TPictureSet() = default;
    TPictureSet(const TPictureSet&) = delete;
    TPictureSet& operator=(const TPictureSet&) = delete;
    ~TPictureSet() { Free(); }
    SDL_Surface** Slots() { return pictures_; }
    SDL_Surface* operator[](int i) const { return i >= 0 && i < N ? pictures_[i] : nullptr; }
    void Free() {
        for (SDL_Surface*& p : pictures_) {
            if (p) SDL_FreeSurface(p);
            p = nullptr;
        }
    }

private:
    SDL_Surface* pictures_[N] = {};
};

class TExercisePanels {
public:
    // Faces of the operation panel.
    static constexpr int kOperationNormal = 0;
    static constexpr int kOperationEmpty = 1;
    static constexpr int kOperationHighlighted = 2;

    int32_t panelTop = 0;   // bottom of the instruction button
    TRect instructionRect;
    TRect commandRect;
    int32_t commandPanelX = 0;

    // Loads the pictures of `character`'s home and the band, and lays the
    // band out on a `width` x `height` screen.
    void Load(int character, int width, int height);
    void Free();

    SDL_Surface* Home() const { return home_[0]; }
    SDL_Surface* InstructionPicture(int i) const { return instruction_[i]; }
    SDL_Surface* OperationPicture(int face) const { return operation_[face]; }
    SDL_Surface* CommandPanel() const { return commandPanels_[0]; }
    SDL_Surface* EmptyCommandPanel() const { return commandPanels_[1]; }
    int HomeWidth() const;
    int HomeHeight() const;

    // The home with the jump length written on it.
    void DrawHome(int32_t jumpLength) const;
    // The exercise on the operation panel: 0 the operation, 1 with the
    // result, 2 with result and remainder; `highlighted` the flash's face.
    // Sets where the typed answer goes.
    void DrawOperation(const TExercise& exercise, int show, bool highlighted, TFont* font);
    void DrawEmptyOperation() const;
    void DrawEmptyCommandPanel() const;
    // Where the typed answer of the last drawn operation goes.
    int32_t AnswerX() const { return answerX_; }
    int32_t AnswerY() const { return answerY_; }

private:
    int character_ = 1;
    TPictureSet<1> home_;
    TPictureSet<3> instruction_;
    TPictureSet<3> operation_;      // normal, empty, highlighted
    TPictureSet<2> commandPanels_;  // command panel, empty panel
    TFontPtr stepFont_;
    int32_t answerX_ = 0, answerY_ = 0;

    void DivisionWithRemainder(const TExercise& x, int show, int px, int b);
};
