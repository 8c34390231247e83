/*
 * Moves and draws the animal by its hotspot, a reference point with its own offset in each jump
 * picture. Prepare notes the starting hotspot and may crouch, StartJump works out distance, height
 * and scrolling, and JumpStep must then be called until it returns true. The success and mistake
 * sequences run through TActor's animation, with sequence_ telling Animate what follows when one
 * ends. The sprite is taken off with Restore before it changes and put back with Show.
 */
#include "game/scene/cangaroo.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/display.h"
#include "generated/archivegroups.h"
#include "generated/artplaces.h"
#include "game/scene/animtables.h"
#include "game/scene/counterbubble.h"
#include "game/scene/numberline.h"
#include "game/scene/speech.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "game/model/usersettings.h"

namespace {

// The strips hold six jump pictures per direction for the kangaroo and eight
// for the others; the hotspot table must have a row for each.
static_assert(kHotspotFrames[0] == 6 && kHotspotFrames[1] == 8 && kHotspotFrames[2] == 8,
              "data/art/animals/hotspots.tsv does not match the picture strips");

constexpr uint16_t kStripGroup[3] = {kGroupAnimal1Strip, kGroupAnimal2Strip, kGroupAnimal3Strip};

int Resolution() { return ResolutionIndex >= 1 && ResolutionIndex <= 3 ? ResolutionIndex : 1; }

void DefaultWait(uint32_t ms) { SDL_Delay(ms); }

}  // namespace

void (*TCangaroo::wait)(uint32_t ms) = DefaultWait;

TCangaroo::TCangaroo(int16_t lvl, uint16_t f, TJoinFile* archive) : level(lvl), flags(f) {
    character = currentSettings.character >= 1 && currentSettings.character <= 3 ? currentSettings.character : 1;
    alwaysFaceRight = currentSettings.alwaysFaceRight ? 1 : 0;
    pictureCount = character == 1 ? 28 : 42;
    picturesPerDirection = character == 1 ? 6 : 8;
    moves = 1;   // the sequence tables start with the first picture's move
    LoadImages(archive, pictures, static_cast<uint16_t>(kStripGroup[character - 1] + ResolutionIndex), 0,
               pictureCount, kKeyTopLeft);
    bubbleFont = CachedFont("fonts/verdana.ttf", ScaleToScreen(30));
}

TCangaroo::~TCangaroo() {
    StopAnimation(this);
    image = nullptr;
    delete bubble;
    for (SDL_Surface*& p : pictures) {
        if (p) SDL_FreeSurface(p);
        p = nullptr;
    }
}

int32_t TCangaroo::OffsetX(int direction, int f) const {
    if (f < 0 || f >= picturesPerDirection || f >= kHotspotMaxFrames) return 0;
    return kHotspotX[character - 1][direction ? 1 : 0][Resolution() - 1][f];
}

int32_t TCangaroo::OffsetY(int f) const {
    if (f < 0 || f >= picturesPerDirection || f >= kHotspotMaxFrames) return 0;
    return kHotspotY[character - 1][Resolution() - 1][f];
}

SDL_Surface* TCangaroo::FramePicture(int f) const {
    // The left-facing set comes first: picture 2 facing right is 6 + 2 = 8 for the kangaroo and 8
    // + 2 = 10 for the others.
    int k = f + (ShownDirection() ? picturesPerDirection : 0);
    return k >= 0 && k < pictureCount ? pictures[k] : nullptr;
}

int32_t TCangaroo::StandingX(int32_t number) const {
    int32_t onTick = (line ? line->NumberToX(number) : 0) - ScaleToScreen(5);
    SDL_Surface* standing = FramePicture(0);
    if (!standing) return onTick;
    // The inner max keeps the upper bound from dropping below 0 when the picture is wider than the
    // screen, which std::clamp does not allow.
    return std::clamp(onTick, 0, std::max(0, screenWidth - standing->w));
}

// Starts a new walk: the trail and the jump count are cleared, and this facing becomes the one in
// which jumps count up. A caller that wants another count sets it afterwards, and first takes an
// animal already on screen off with Restore.
void TCangaroo::PlaceAnimal(int32_t number, bool right) {
    frame = 0;
    position = number;
    facingRight = initialFacingRight = right ? 1 : 0;
    SetImage(FramePicture(0));
    int32_t lineTop = line ? line->lineTop : 0;
    // Needs the picture set just above for its height. With the line at 400, a picture 120 high
    // and no scaling, the top is 400 - 120 + 15 = 295.
    groundY = lineTop - (image ? image->h : 0) + ScaleToScreen(15);
    MoveTo(StandingX(number), groundY);
    if (line) line->markedNumber = number;
    trail.Clear();
    jumpCount = 0;
    jumping = false;
    Show();
}

void TCangaroo::SetJumpBase() {
    baseX = x + OffsetX(ShownDirection(), 0);
    baseY = y + OffsetY(0);
}

void TCangaroo::StartJump() {
    // A crouch that ran before: how far it carried the hotspot of the
    // take-off picture away from the standing one.
    if (sequence_ == Sequence::Crouch) {
        StopAnimation(this);
        sequence_ = Sequence::None;
    }
    if (!prepared_ || character == 1) prepDrift = 0;
    if (!prepared_) SetJumpBase();
    prepared_ = false;
    landingTicks = 0;
    jumpUnits = jumpLength > 0 ? jumpLength : 1;
    double d = static_cast<double>(RoundHalfAway(jumpUnits * (line ? line->unitWidth : 0)));
    // A drift in the direction of travel shortens the jump: 120 with a drift of 6 to the right, or
    // -6 to the left, leaves 114.
    d += facingRight ? -prepDrift : prepDrift;
    jumpDistance = static_cast<int32_t>(d);
    // Long jumps rise less per unit: before scaling, 7 units give 84 and 8 give 64.
    jumpHeight = jumpUnits * ScaleToScreen(jumpUnits < 8 ? 12 : 8);
    // Integer quarters and halves of the distance.
    int32_t D = jumpDistance;
    thresholds[0] = RoundHalfAway(D / 4);
    thresholds[1] = RoundHalfAway(D / 2);
    thresholds[2] = RoundHalfAway(D - D / 4);
    // Must come before hotspotX is taken, because scrolling moves x.
    ScrollBeforeJump();
    jumpProgress = 0;
    jumpStep = 0;
    hotspotX = x;
    frame = character == 1 ? 0 : 2;
    // From take-off on, position names the landing number while the picture is still in the air;
    // JumpStep works the start back from it for the trail.
    position += facingRight ? jumpUnits : -jumpUnits;
    jumpCount += facingRight == initialFacingRight ? 1 : -1;
    jumping = true;
    timer = GameTicks();
    PlayEffect(soundBase, kEffectJump);
}

// A landing beyond the margin: the line scrolls before the take-off, so the
// child sees the whole arc rather than the line sliding under the jump. A
// jump longer than the room between the margins is centred on the screen.
// At the ends of the range the line stays and the animal walks on.
void TCangaroo::ScrollBeforeJump() {
    if (!line || !screen) return;
    const double margin = ScaleToScreen(kFollowMargin), edge = ScaleToScreen(kArcEdge);
    const double w = screen->width, d = jumpDistance;
    // On a screen 800 wide with margins of 100, a jump over 599 is long; one of 640 to the right
    // is aimed at (800 + 640) / 2 = 720, so it starts at 80.
    const bool long_ = d > w - 1 - 2 * margin;
    const double landing = baseX + (facingRight ? d : -d);
    double dx = 0;
    if (facingRight) {
        double target = long_ ? std::min(w - 1 - edge, (w + d) / 2) : w - 1 - margin;
        if (landing > target) dx = landing - target;
    } else {
        double target = long_ ? std::max(edge, (w - d) / 2) : margin;
        if (landing < target) dx = landing - target;
    }
    if (dx == 0) return;
    // The result of ScrollNumberLine is taken as the part it could not scroll: of 120 asked with
    // 50 left over, 70 was applied.
    const int applied = RoundHalfAway(dx - line->ScrollNumberLine(dx));
    if (applied == 0) return;
    Restore();
    trail.Redraw(*line);
    MoveBy(-applied, 0);
    baseX -= applied;
    Show();
}

bool TCangaroo::JumpStep() {
    if (!jumping) return false;
    uint32_t now = GameTicks();
    int landing = LandingFrame();
    // The third animal's jump sounds on through the flight; with the effects
    // off there is nothing to repeat (a silent effect would be loaded again
    // on every call).
    if (character == 3 && currentSettings.effectsOn && !SoundBusy() && frame < 6) PlayEffect(soundBase, kEffectJump);
    if (frame == landing) {
        StopSounds();
        // The landing picture stays for at least one tick per unit: after 3 units, 120 ms for the
        // kangaroo and 15 ms for the others.
        uint32_t tickMs = character == 1 ? 40 : 5;
        if (now - timer < tickMs) return false;
        timer = now;
        if (++landingTicks < jumpUnits) return false;
        // The animal comes off first, then the line and the trail are drawn, and the animal goes
        // on top.
        Restore();
        frame = 0;
        SetImage(FramePicture(0));
        if (line) {
            line->markedNumber = position;
            line->DrawNumberLine();
            trail.Add(position + (facingRight ? -jumpUnits : jumpUnits), position, jumpHeight * 2 / 3);
            trail.Draw(*line);
        }
        // Placed from the number, not from the end of the arc, so rounding does not build up over
        // several jumps.
        MoveTo(StandingX(position), groundY);
        Show();
        jumping = false;
        return true;
    }
    if (now - timer < kJumpStepMs) return false;
    timer = now;
    int dir = ShownDirection();
    double sign = facingRight ? 1.0 : -1.0;
    Restore();
    // Between steps hotspotX holds the sprite's x. Adding the old picture's offset gives the
    // hotspot, and the new picture's is subtracted below, so the path stays smooth when pictures
    // change.
    hotspotX += OffsetX(dir, frame);
    double D = jumpDistance;
    // Three steps per unit: a distance of 90 over one unit goes to 30, to 60 and then lands.
    int M = 3 * jumpUnits;
    double s = jumpStep++;
    double hotY;
    if (jumpStep >= M) {
        // The last step takes whatever distance remains, so the landing is exact.
        hotspotX += sign * (D - jumpProgress);
        jumpProgress = D;
        frame = landing;
        hotY = baseY;
    } else {
        double advance = (s * D + D) / M - s * D / M;
        jumpProgress += advance;
        hotspotX += sign * advance;
        // Moving left in right-facing pictures is a jump backwards, so the pictures run in
        // reverse: 30 of 90 is looked up as 60 and gives flight picture 3 instead of 2.
        double p = !facingRight && alwaysFaceRight ? D - jumpProgress : jumpProgress;
        int f = p <= thresholds[0] ? 1 : p <= thresholds[1] ? 2 : p <= thresholds[2] ? 3 : 4;
        frame = f + (character == 1 ? 0 : 2);
        // At 30 of 90 with height 12 the hotspot is sin(60 degrees) * 12, about 10, above the
        // base; the test for 0 avoids a division by zero.
        hotY = D != 0 ? baseY - RoundHalfAway(std::sin(jumpProgress * M_PI / D) * jumpHeight) : baseY;
    }
    SetImage(FramePicture(frame));
    hotspotX -= OffsetX(dir, frame);
    MoveTo(RoundHalfAway(hotspotX), static_cast<int>(hotY) - OffsetY(frame));
    Show();
    return false;
}

void TCangaroo::Turn() {
    // The bubble was drawn after the animal, so it comes off first; its background is saved again
    // below once the turned animal is drawn.
    if (bubble) bubble->RestoreBackground();
    Restore();
    int before = ShownDirection();
    facingRight = facingRight ? 0 : 1;
    int after = ShownDirection();
    MoveBy(OffsetX(before, 0) - OffsetX(after, 0), 0);
    frame = 0;
    SetImage(FramePicture(0));
    if (image) x = std::clamp(x, 0, std::max(0, screenWidth - image->w));
    Show();
    if (bubble) {
        bubble->SaveBackground();
        bubble->DrawStage(TCounterBubble::kFullStage);
    }
}

void TCangaroo::Refuse() {
    PlayEffect(kSoundGroupRefused, 1);
    if (!screen) return;
    int w = screen->width, h = screen->height;
    SDL_Surface* copy = screen->CreateSurface(w, h);
    if (!copy) return;
    screen->GrabRect(0, 0, copy);
    const int shifts[4] = {-ScaleToScreen(2), 0, ScaleToScreen(2), 0};
    for (int i = 0; i < 4; ++i) {
        screen->Blit(shifts[i], 0, copy);
        screen->MarkChanged(0, 0, w - 1, h - 1);
        screen->ShowChanged();
        if (i < 3) wait(50);
    }
    SDL_FreeSurface(copy);
}

void TCangaroo::StartSequence(int which) {
    AnimSequence seq = static_cast<AnimSequence>(which);
    int count = 0;
    const TAnimStep* table = GetAnimSteps(character, ShownDirection(), Resolution(), seq, &count);
    if (!table || count < 1) {
        // Callers set sequence_ before this call, and a missing table clears it here, so no
        // follow-up is left waiting for a sequence that never ran.
        sequence_ = Sequence::None;
        return;
    }
    Restore();
    StartAnimation(this, table, pictures, count, AnimStepMs(seq), AnimRepeats(character, seq));
    Show();
}

void TCangaroo::Prepare() {
    // Taken before the crouch moves the animal.
    SetJumpBase();
    prepared_ = true;
    prepDrift = 0;
    if (character == 1) return;
    crouchStartX_ = x;
    sequence_ = Sequence::Crouch;
    StartSequence(static_cast<int>(AnimSequence::Crouch));
}

void TCangaroo::PlaySuccess() {
    PlayEffect(soundBase, kEffectSuccess);
    sequence_ = Sequence::Success;
    StartSequence(static_cast<int>(AnimSequence::Success));
}

void TCangaroo::PlayMistake() {
    PlayEffect(soundBase, kEffectMistake);
    sequence_ = Sequence::Mistake1;
    StartSequence(static_cast<int>(AnimSequence::Mistake1));
}

bool TCangaroo::Busy() const { return IsAnimating(this); }

void TCangaroo::AnimationStep() {
    // Only when a step is due: a frame in which nothing moves sends nothing.
    if (IsAnimating(this) && Elapsed(lastStep, stepMs)) AnimateOnScreen(this);
}

// Sequences that run on by themselves: the crouch leaves its drift for the
// jump, the first mistake part hands over to the second.
void TCangaroo::Animate() {
    TActor::Animate();
    if (IsAnimating(this)) return;
    if (sequence_ == Sequence::Crouch) {
        prepDrift = x - crouchStartX_ + OffsetX(ShownDirection(), 2);
        sequence_ = Sequence::None;
    } else if (sequence_ == Sequence::Mistake1) {
        // The second part starts within the same step, so Busy is still true when the caller asks
        // next; otherwise TAnimalMotion would take the mistake as over.
        sequence_ = Sequence::Mistake2;
        if (character == 1) {
            int count = 0;
            const TAnimStep* shift = GetAnimSteps(1, ShownDirection(), Resolution(), AnimSequence::Shift, &count);
            if (shift && count > 0) MoveBy(shift[0].dx, shift[0].dy);
        }
        int count = 0;
        AnimSequence seq = AnimSequence::Mistake2;
        const TAnimStep* table = GetAnimSteps(character, ShownDirection(), Resolution(), seq, &count);
        if (table && count > 0)
            StartAnimation(this, table, pictures, count, AnimStepMs(seq), AnimRepeats(character, seq));
        else
            sequence_ = Sequence::None;
    } else {
        sequence_ = Sequence::None;
    }
}

void TCangaroo::OpenBubble() {
    // A bubble still on screen goes first, or its pixels would stay behind
    // (the new one saves the screen with them).
    if (bubble) bubble->RestoreBackground();
    delete bubble;
    bubble = new TCounterBubble(x + OffsetX(ShownDirection(), 0), jumpCount, operation, nullptr, bubbleFont, y);
}

void TCangaroo::CloseBubble() {
    if (bubble) bubble->StartClosing();
}

bool TCangaroo::BubbleStep() {
    // No bubble counts as done, or a first move without one would wait in kStateClosing for ever.
    if (!bubble) return true;
    if (!bubble->closing) return bubble->OpenStep();
    if (!bubble->CloseStep()) return false;
    delete bubble;
    bubble = nullptr;
    return true;
}
