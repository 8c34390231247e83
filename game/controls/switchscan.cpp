#include "game/controls/switchscan.h"

#include <algorithm>

#include "core/clock.h"
#include "core/display.h"
#include "game/model/gamecommands.h"
#include "game/model/usersettings.h"
#include "game/scene/speech.h"
#include "platform/extdev.h"
#include "ui/group.h"
#include "ui/uicommands.h"

namespace {

// The timer's frame: thick enough to follow from across the room, thin
// enough to fit in the gap between two keys of the keypad (5 design units).
constexpr int kTimerDesignThickness = 4;
// It empties in this many visible steps per interval, and is drawn at most
// this often: a waiting screen stays nearly idle.
constexpr int kTimerSteps = 10;
constexpr uint32_t kTimerFrameMs = 120;
// Dark blue: stands out on the light keys, the brown keypad, the purple
// command panel and the sky alike.
constexpr uint8_t kTimerRgb[3] = {16, 24, 110};

// The only scanner whose group scans now: the automatic step asks it.
TSwitchScan* active = nullptr;

bool ExerciseSpeaking() { return SoundBusy() && !ClockPaused(); }

bool Before(uint32_t now, uint32_t until) { return static_cast<int32_t>(until - now) > 0; }

}  // namespace

int32_t KeypadScanWord(int command) {
    if (command >= kCmdKeypadDigit1 && command <= kCmdKeypadDigit9) return kScanWordDigit0 + 1 + (command - kCmdKeypadDigit1);
    switch (command) {
    case kCmdKeypadDigit0: return kScanWordDigit0;
    case kCmdKeypadMinus: return kScanWordMinus;
    case kCmdMoveLeft: return kScanWordDelete;
    case kCmdConfirm: return kScanWordOk;
    case kCmdReadExercise: return kScanWordListenAgain;
    case kCmdSwitchToButtons: return kScanWordHelp;
    default: return kScanWordNone;
    }
}

TSwitchScan::TSwitchScan() {
    SetScanHold([] { return active && active->Holding(); });
}

TSwitchScan::~TSwitchScan() {
    if (active == this) active = nullptr;
    if (under_) SDL_FreeSurface(under_);
}

void TSwitchScan::Name(const TView* view, int32_t word) {
    for (auto& n : names_) {
        if (n.first == view) {
            n.second = word;
            return;
        }
    }
    names_.emplace_back(view, word);
}

int32_t TSwitchScan::WordOf(const TView* view) const {
    for (const auto& n : names_)
        if (n.first == view) return n.second;
    return kScanWordNone;
}

int TSwitchScan::TimerThickness() { return std::max(3, ScaleToScreen(kTimerDesignThickness)); }

TRect TSwitchScan::TimerRect(const TView* view) {
    const int t = TimerThickness();
    return TRect{view->x1 - t, view->y1 - t, view->x2 + t, view->y2 + t};
}

void TSwitchScan::Follow(TGroup* group) {
    if (!group) {
        EraseTimer(false);
        Leave();
        return;
    }
    const ControlSettings cs = ActiveControls(currentSettings.control);
    if (!cs.switchControl) {
        Leave();
        return;
    }
    if (active && active != this) active->Leave();
    active = this;
    speaks_ = cs.spokenScanning != 0;
    if (group->current != focus_) {
        EraseTimer();
        focus_ = group->current;
        pendingWord_ = speaks_ ? WordOf(focus_) : kScanWordNone;
        wordUntil_ = 0;
    }
    // The exercise's own speech is never cut: the word waits for its end.
    if (pendingWord_ != kScanWordNone && !ExerciseSpeaking()) {
        uint32_t ms = SayScanWord(pendingWord_);
        wordUntil_ = ms ? RealTicks() + ms : 0;
        pendingWord_ = kScanWordNone;
    }
    if (cs.scanTimer && focus_)
        DrawTimer();
    else
        EraseTimer();
}

void TSwitchScan::Leave() {
    if (active == this) active = nullptr;
    EraseTimer();
    focus_ = nullptr;
    pendingWord_ = kScanWordNone;
    wordUntil_ = 0;
}

bool TSwitchScan::Holding() const {
    if (!speaks_) return false;
    return pendingWord_ != kScanWordNone || (wordUntil_ && Before(RealTicks(), wordUntil_)) || ExerciseSpeaking();
}

void TSwitchScan::Strips(int length, bool restore) {
    const int t = TimerThickness();
    const int x1 = frame_.x1, y1 = frame_.y1, x2 = frame_.x2, y2 = frame_.y2;
    // Top left to right, right side down, bottom right to left, left side up.
    struct Strip {
        int x1, y1, x2, y2, along;   // along: +1/-1 in x, +2/-2 in y
    } strips[4] = {
        {x1, y1, x2, y1 + t - 1, 1},
        {x2 - t + 1, y1 + t, x2, y2, 2},
        {x1, y2 - t + 1, x2 - t, y2, -1},
        {x1, y1 + t, x1 + t - 1, y2 - t, -2},
    };
    const uint32_t colour = screen->MapRGB(kTimerRgb[0], kTimerRgb[1], kTimerRgb[2]);
    for (Strip s : strips) {
        if (!restore && length <= 0) break;
        int size = (s.along == 1 || s.along == -1) ? s.x2 - s.x1 + 1 : s.y2 - s.y1 + 1;
        if (size <= 0) continue;
        if (!restore && length < size) {
            // Only the first `length` pixels of this strip, in its direction.
            switch (s.along) {
            case 1: s.x2 = s.x1 + length - 1; break;
            case -1: s.x1 = s.x2 - length + 1; break;
            case 2: s.y2 = s.y1 + length - 1; break;
            default: s.y1 = s.y2 - length + 1; break;
            }
        }
        if (restore)
            screen->BlitPart(s.x1 - x1, s.y1 - y1, s.x2 - s.x1 + 1, s.y2 - s.y1 + 1, s.x1, s.y1, under_);
        else
            screen->FillRectMarked(s.x1, s.y1, s.x2, s.y2, colour);
        length -= size;
    }
}

void TSwitchScan::DrawTimer() {
    uint32_t elapsed = 0, interval = 0;
    if (!screen || !ScanInterval(ExternalDevice(), &elapsed, &interval) || interval == 0) {
        EraseTimer();
        return;
    }
    if (!under_) {
        frame_ = TimerRect(focus_);
        under_ = screen->CreateSurface(frame_.x2 - frame_.x1 + 1, frame_.y2 - frame_.y1 + 1);
        if (!under_) return;
        screen->GrabRect(frame_.x1, frame_.y1, under_);
        drawn_ = -1;
    }
    const int t = TimerThickness();
    const int total = 2 * (frame_.x2 - frame_.x1 + 1) + 2 * (frame_.y2 - frame_.y1 + 1) - 4 * t;
    // What is left of the interval, in whole steps (a full frame when it starts).
    const uint32_t left = interval - elapsed;
    const int steps = static_cast<int>((left * kTimerSteps + interval - 1) / interval);
    const int length = total * steps / kTimerSteps;
    if (length == drawn_) return;
    const uint32_t now = RealTicks();
    if (drawn_ >= 0 && length > 0 && length < drawn_ && now - drawnAt_ < kTimerFrameMs) return;
    if (drawn_ >= 0) Strips(total, true);
    Strips(length, false);
    drawn_ = length;
    drawnAt_ = now;
}

void TSwitchScan::EraseTimer(bool restore) {
    if (under_) {
        if (restore && screen && drawn_ > 0) Strips(0, true);
        SDL_FreeSurface(under_);
        under_ = nullptr;
    }
    drawn_ = -1;
}
