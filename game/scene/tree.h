// The apple tree of level 1: as many apples as the number the animal stands
// on, grown and dropped one at a time, with the count as a numeral and a word.
#pragma once
#include <climits>
#include <cstdint>
#include <SDL/SDL.h>
#include "platform/actor.h"

class TFont;
class TJoinFile;

class TTree : public TActor {
public:
    static constexpr int16_t kNoMotion = 0;
    static constexpr int16_t kAppears = 103;
    static constexpr int16_t kFalls = 104;
    static constexpr int16_t kSettles = 105;
    static constexpr int kPlaces = 20;

    // Owned pictures: (kGroupTree + ResolutionIndex, 0, 1, 5, 3, 4).
    SDL_Surface* treePicture = nullptr;
    SDL_Surface* applePicture = nullptr;
    SDL_Surface* signPicture = nullptr;
    SDL_Surface* groundPictures[2] = {};
    TFont* numeralFont = nullptr;   // not owned (the font cache's)
    TFont* wordFont = nullptr;      // not owned

    int16_t appleCount = 0;
    uint8_t applePlaces[kPlaces] = {};
    int32_t treeX = 0, treeY = 0;       // top-left on screen
    // Last column of the slot the tree stands in (the command panel begins
    // right of it); nothing of the tree is drawn beyond. INT32_MAX: no limit.
    int32_t slotRight = INT32_MAX;
    int32_t canopyX = 0, canopyY = 0;   // origin of the apple places, on screen
    int16_t motion = kNoMotion;
    int32_t motionStep = 0;
    int32_t fallSpeed = 0;
    uint32_t timer = 0;
    bool countSpoken = false;           // the first step speaks the initial count

    // Loads the pictures keyed on their top-left pixel from `archive` (null:
    // the application's) and the fonts "fonts/verdana.ttf"; puts
    // min(max(count, 0), 20) apples at distinct random places.
    TTree(int32_t count, int32_t treeX, int32_t treeY, TJoinFile* archive = nullptr);
    ~TTree() override;

    // Computes the canopy origin (after replacing the tree picture): the
    // picture's top-left corner, from which the apple places are measured.
    void Layout();
    // Replaces the fonts (not taken: the caller keeps them alive).
    void SetFonts(TFont* numeral, TFont* word);
    // Places the apples are drawn at (screen coordinates).
    int32_t PlaceX(int place) const;
    int32_t PlaceY(int place) const;
    int32_t GroundY() const;   // where a falling apple lands

    void DrawTree();
    // One apple more or less, with its motion; nothing at 20 or at 0
    // apples, or while a motion runs.
    void AddApple();
    void DropApple();
    // Advances the current motion by game time; call on every event.
    void TreeStep();

private:
    int32_t fallenX_ = 0, fallenY_ = 0;
    int32_t eventsSeen_ = 0;
    int RandomPlace(bool occupied) const;
    void Finish();
};
