/*
 * Turns exercises, results and single words into clip addresses and plays them from the open
 * archive. ExerciseChain and SolvedChain only build lists; SaySequence loads and starts them,
 * while SayClip, PlayEffect and SayScanWord handle one clip each. Every player keeps its sound in
 * a variable of this file until its next use or ReleaseSounds. An archive must be open for
 * anything to be heard, but the speech watcher is told of phrases without one too.
 */
#include "game/scene/speech.h"

#include <climits>
#include "base/fatal.h"
#include "platform/audio.h"
#include "platform/joinfile.h"
#include "game/model/usersettings.h"
#include "platform/language.h"

int32_t soundBase = 10;
TJoinFile* soundArchive = nullptr;

namespace {

// Clip of the sign word inside every number group's sign group (g + 1).
constexpr int32_t kSignClip = 6;
// "Make" after a number keeps a clause pause before it; the one that opens
// a multiplication has none, or the phrase would begin with silence.
constexpr int32_t kClipMakeAfterNumber = 4;
constexpr int32_t kClipMakeFirst = 21;

uint32_t clipsLoaded = 0;
std::function<void(const TSoundChain&)> speechWatcher;
TSound* effectSound = nullptr;
TSound* singleSound = nullptr;
TSound* scanSound = nullptr;
TSoundList chainSounds;

void DropSound(TSound*& s) {
    if (!s) return;
    FreeSound(s);
    delete s;
    s = nullptr;
}

// The loaders take a 16-bit group; without this test 65546 would be cut to 10 and address another
// group's clip.
bool ValidGroup(int32_t g) { return g >= 0 && g <= 0xFFFF; }

// Loads clip (group, clip) into a new sound on `channel`; null without an
// archive or for an impossible address.
TSound* LoadClip(int32_t group, int32_t clip, int32_t channel) {
    if (!soundArchive || !ValidGroup(group) || clip < 0) return nullptr;
    TSound* s = new TSound;
    ++clipsLoaded;
    LoadSound(s, soundArchive, static_cast<uint16_t>(group), clip);
    s->channel = channel;
    return s;
}

}  // namespace

TSoundChain& TSoundChain::Add(int32_t g, int32_t x) {
    clips.push_back({g, x});
    return *this;
}

// The sign word of numbers group g, then clip |x| of group `as`.
static void AddSignedTo(std::vector<SoundClip>& clips, int32_t g, int32_t as, int32_t x) {
    // With g = 12 and x = -7 this puts (13, 6) before (as, 7). INT_MIN has no positive counterpart
    // and negating it would overflow, so INT_MAX takes its place.
    if (x < 0) {
        clips.push_back({g + 1, kSignClip});
        x = (x == INT_MIN) ? INT_MAX : -x;
    }
    clips.push_back({as, x});
}

TSoundChain& TSoundChain::AddSigned(int32_t g, int32_t x) {
    AddSignedTo(clips, g, g, x);
    return *this;
}

TSoundChain& TSoundChain::AddSignedLast(int32_t g, int32_t x) {
    AddSignedTo(clips, g, g + kNumbersAloneOffset, x);
    return *this;
}


int32_t SoundBaseFor(int32_t character) { return character < 3 ? 10 : 20; }

TSoundChain ExerciseChain(int32_t type, int32_t a, int32_t b, int32_t c, int32_t base) {
    // Base 10 gives phrases in group 11, numbers in 12, the sign word in 13 and falling numbers in
    // 14; base 20 gives 21 to 24. Types 5 to 11 use the fixed demonstration groups and ignore the
    // base.
    const int32_t phrases = base + 1, numbers = base + 2;
    const int32_t demo = kSoundGroupDemo, demoNumbers = kSoundGroupDemoNumbers;
    TSoundChain ch;
    switch (type) {
    case 0:
    case 1:
        // Type 0 with a = 3, b = 2 and base 10 gives (11,3) (12,3) (11,4) (12,2) (11,6) (11,11)
        // (11,15). For b = 1 the single clip 5 replaces the number and clip 6.
        ch.Add(phrases, 3).AddSigned(numbers, a).Add(phrases, kClipMakeAfterNumber);
        if (b == 1)
            ch.Add(phrases, 5);
        else
            ch.AddSigned(numbers, b).Add(phrases, 6);
        ch.Add(phrases, type == 0 ? 11 : 13).Add(phrases, 15);
        break;
    case 2:
        // Here b is said before a, and each has its own single clip for the value 1.
        if (b == 1)
            ch.Add(phrases, 7);
        else
            ch.Add(phrases, kClipMakeFirst).AddSigned(numbers, b).Add(phrases, 8);
        if (a == 1)
            ch.Add(phrases, 9);
        else
            ch.AddSigned(numbers, a).Add(phrases, 10);
        ch.Add(phrases, 12).Add(phrases, 15);
        break;
    case 3:
    case 4:
        ch.Add(phrases, type == 3 ? 2 : 1).AddSigned(numbers, a).Add(phrases, 16);
        ch.AddSigned(numbers, b).Add(phrases, 17);
        if (type == 4) ch.Add(phrases, 14);
        break;
    case 5:
        // b comes before a here, unlike types 6 and 7. c is followed by another clip, so it takes
        // the ordinary numbers; in types 6 and 7 it ends the phrase and takes the falling ones.
        ch.Add(demo, 23).AddSigned(demoNumbers, b).Add(demo, 24).AddSigned(demoNumbers, a);
        ch.Add(demo, 25).AddSigned(demoNumbers, c).Add(demo, 27);
        break;
    case 6:
        ch.Add(demo, 30).AddSigned(demoNumbers, a).Add(demo, 31).AddSigned(demoNumbers, b);
        ch.Add(demo, 32).AddSignedLast(demoNumbers, c);
        break;
    case 7:
        ch.Add(demo, 23).AddSigned(demoNumbers, a).Add(demo, 24).AddSigned(demoNumbers, b);
        ch.Add(demo, 26).AddSignedLast(demoNumbers, c);
        break;
    case 8:
        // b names a clip of the demonstration group (6: up, 7: down).
        ch.Add(demo, 5).AddSigned(demoNumbers, a).AddSigned(demo, b);
        break;
    case 9:
        // a names a direction clip (11 or 12).
        ch.Add(demo, 19).AddSigned(demo, a).Add(demo, 20).AddSignedLast(demoNumbers, b);
        break;
    case 10:
        ch.Add(demo, 8).Add(demo, 9).AddSigned(demoNumbers, a).Add(demo, 10);
        ch.AddSigned(demo, b).Add(demo, 14);
        break;
    case 11:
        ch.Add(demo, 18).AddSignedLast(demoNumbers, a);
        break;
    default:
        break;
    }
    return ch;
}

TSoundChain SolvedChain(int32_t operation, int32_t a, int32_t b, int32_t c, int32_t base) {
    const int32_t numbers = base + 2, words = base + 3;
    TSoundChain ch;
    if (operation < 0 || operation > 4) return ch;
    // Operation 4 shares the word of operation 3. With 17, 5, 3 and base 10 it gives (12,17)
    // (13,3) (12,5) (13,4) (12,3) (13,5) (14,2), the last being the remainder.
    const int32_t word = operation == 4 ? 3 : operation;
    ch.AddSigned(numbers, a).Add(words, word).AddSigned(numbers, b);
    ch.Add(words, 4);
    // A remainder exists only for a non-zero divisor.
    if (operation == 4 && b != 0) {
        // INT_MIN % -1 overflows, so -1 is answered without dividing. The remainder has the sign
        // of a: -17 and 5 give -2, said with the sign word.
        int32_t remainder = (b == -1) ? 0 : a % b;
        ch.AddSigned(numbers, c).Add(words, 5).AddSignedLast(numbers, remainder);
    } else {
        ch.AddSignedLast(numbers, c);
    }
    return ch;
}

void OpenSoundArchive(const char* path) {
    CloseSoundArchive();
    soundArchive = new TJoinFile(path);
    if (soundArchive->ReadDirectory() == 0 || !soundArchive->Whole()) FatalError("Can't load resources:", path);
    SetSoundsEnabled(currentSettings.speechOn != 0);
    SetMusicEnabled(currentSettings.musicOn != 0);
    soundBase = SoundBaseFor(currentSettings.character);
}

void OpenSoundArchive() { OpenSoundArchive(LocalFile("wave.bin").c_str()); }

void CloseSoundArchive() {
    // The sounds go before the archive they were loaded from; the null pointer then makes the
    // players return early.
    ReleaseSounds();
    delete soundArchive;
    soundArchive = nullptr;
}

void PlayEffect(int32_t group, int32_t clip) {
    if (!soundArchive) return;
    // One switch serves effects and speech. It follows the effects setting only around this
    // PlaySound and must go back to the speech setting, or later phrases would obey the wrong one.
    SetSoundsEnabled(currentSettings.effectsOn != 0);
    DropSound(effectSound);
    effectSound = LoadClip(group, clip, 0);
    PlaySound(effectSound);
    SetSoundsEnabled(currentSettings.speechOn != 0);
}

void SayClip(int32_t group, int32_t clip) {
    if (speechWatcher) speechWatcher(TSoundChain().Add(group, clip));
    if (!soundArchive) return;
    DropSound(singleSound);
    singleSound = LoadClip(group, clip, 1);
    PlaySound(singleSound);
}

// The number stands alone, so it takes the falling numbers: with soundBase 10, 7 is clip 7 of
// group 14.
void SayNumber(int32_t n) { SayClip(soundBase + 2 + kNumbersAloneOffset, n); }

void SayExercise(int32_t type, int32_t a, int32_t b, int32_t c) {
    SaySequence(ExerciseChain(type, a, b, c, soundBase));
}

void SaySolved(int32_t operation, int32_t a, int32_t b, int32_t c) {
    SaySequence(SolvedChain(operation, a, b, c, soundBase));
}

void SaySequence(const TSoundChain& chain) {
    if (speechWatcher) speechWatcher(chain);
    if (!soundArchive) return;
    DropSound(singleSound);
    // Done before the new clips are checked, so even a phrase with nothing to play ends the
    // previous one.
    FreeSoundList(&chainSounds);
    std::vector<uint16_t> ids;
    std::vector<int32_t> ks;
    for (const SoundClip& c : chain.clips) {
        // An unusable entry is left out and the rest still plays. Both vectors grow together,
        // because entry i of each forms one address.
        if (!ValidGroup(c.group) || c.clip < 0) continue;
        ids.push_back(static_cast<uint16_t>(c.group));
        ks.push_back(c.clip);
    }
    if (ids.empty()) return;
    clipsLoaded += static_cast<uint32_t>(ids.size());
    LoadSoundList(&chainSounds, soundArchive, ids.data(), ks.data(), static_cast<int32_t>(ids.size()));
    PlaySequence(&chainSounds);
}

void SetSpeechWatcher(std::function<void(const TSoundChain&)> watcher) { speechWatcher = std::move(watcher); }

uint32_t SayScanWord(int32_t word) {
    if (word < 0) return 0;
    if (speechWatcher) speechWatcher(TSoundChain().Add(kSoundGroupScanWords, word));
    if (!soundArchive) return 0;
    DropSound(scanSound);
    scanSound = LoadClip(kSoundGroupScanWords, word, kScanWordChannel);
    if (!scanSound || scanSound->error) return 0;
    SetSoundsEnabled(true);
    PlaySound(scanSound);
    SetSoundsEnabled(currentSettings.speechOn != 0);
    return SoundDuration(scanSound);
}

bool SoundBusy() {
    for (int32_t ch = 0; ch < kScanWordChannel; ++ch)
        if (IsChannelPlaying(ch)) return true;
    return false;
}

uint32_t ClipsLoaded() { return clipsLoaded; }

// Silences the channels but frees nothing; the players keep their sounds until their next use or
// ReleaseSounds.
void StopSounds() { StopAllSounds(); }

void ReleaseSounds() {
    DropSound(effectSound);
    DropSound(singleSound);
    DropSound(scanSound);
    FreeSoundList(&chainSounds);
}
