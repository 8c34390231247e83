// The number-line game's voice: every phrase is a chain of recorded clips
// of the sound archive "wave.bin", addressed by (group, clip), and short
// effects. Three players, one sound (or chain) each; starting one stops and
// frees the previous sound of the same player:
//   effects      - channel 0, audible only when the user's effects are on;
//   single clips - channel 1, audible when speech is on;
//   chains       - channel 0, clip after clip; starting a chain also ends
//                  the single clip. An effect started during a chain
//                  replaces it (same channel).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class TJoinFile;

struct SoundClip {
    int32_t group;
    int32_t clip;
    bool operator==(const SoundClip& o) const { return group == o.group && clip == o.clip; }
    bool operator!=(const SoundClip& o) const { return !(*this == o); }
};

// A phrase under construction.
class TSoundChain {
public:
    std::vector<SoundClip> clips;
    // Clip x of group g.
    TSoundChain& Add(int32_t g, int32_t x);
    // A signed value: clip 6 of group g + 1 (the sign word) first when
    // x < 0, then clip |x| of group g.
    TSoundChain& AddSigned(int32_t g, int32_t x);
    // A signed value that ends the phrase: the sign word as AddSigned, then
    // clip |x| of the falling numbers (numbers group + kNumbersAloneOffset).
    TSoundChain& AddSignedLast(int32_t g, int32_t x);
};

// Groups of the archive.
constexpr int32_t kSoundGroupRefused = 2;     // clip 1: refused move
constexpr int32_t kSoundGroupHelpSteps = 11;  // clips 19, 20 whatever the animal
constexpr int32_t kSoundGroupDemoNumbers = 12;
constexpr int32_t kSoundGroupDemo = 30;
// The scanning words: the short names the scan focus says, one voice for
// every animal. Clips 0..9 are the digits.
constexpr int32_t kSoundGroupScanWords = 40;
enum ScanWord : int32_t {
    kScanWordNone = -1,
    kScanWordDigit0 = 0,
    kScanWordLeft = 10,
    kScanWordRight,
    kScanWordDone,
    kScanWordListenAgain,
    kScanWordHelp,
    kScanWordDelete,
    kScanWordOk,
    kScanWordContinue,
    kScanWordYes,
    kScanWordNo,
    kScanWordMinus,
};
// The channel of the scanning words: apart from the exercise's speech, so a
// word never cuts it (and SoundBusy does not count it).
constexpr int32_t kScanWordChannel = 2;
// The numbers of a voice said falling, as the end of what is said (counted
// alone, or the last word of a phrase): the numbers group + 2.
constexpr int32_t kNumbersAloneOffset = 2;
// Clips of group soundBase.
constexpr int32_t kEffectJump = 0;
constexpr int32_t kEffectMistake = 2;
constexpr int32_t kEffectSuccess = 3;

// 10 for animals 1 and 2, 20 for animal 3.
extern int32_t soundBase;
// The open sound archive (null outside a game).
extern TJoinFile* soundArchive;

int32_t SoundBaseFor(int32_t character);

// The phrase of SayExercise: types 0..4 read an exercise (the operation
// codes), 5..11 are the demonstration's phrases. An unknown type gives an
// empty chain.
TSoundChain ExerciseChain(int32_t type, int32_t a, int32_t b, int32_t c, int32_t base);
// A solved exercise with its result (and, for a division with remainder,
// the remainder).
TSoundChain SolvedChain(int32_t operation, int32_t a, int32_t b, int32_t c, int32_t base);

// Opens "wave.bin" of the language in use (LocalFile; fatal error when unreadable); sets
// the sound and music switches from the current user's settings, clears the
// players and sets soundBase.
void OpenSoundArchive();
// Same with an explicit archive path (tests).
void OpenSoundArchive(const char* path);
// Frees the players and closes the archive.
void CloseSoundArchive();

void PlayEffect(int32_t group, int32_t clip);
void SayClip(int32_t group, int32_t clip);
void SayNumber(int32_t n);   // n >= 0
void SayExercise(int32_t type, int32_t a, int32_t b, int32_t c);
void SaySolved(int32_t operation, int32_t a, int32_t b, int32_t c);
void SaySequence(const TSoundChain& chain);
// Says a scanning word, heard whatever the speech switch (the pupil's
// switch settings ask for it), replacing the word before; returns how long
// it lasts in milliseconds (0: nothing to say). Watched as a chain of one.
uint32_t SayScanWord(int32_t word);
// The exercise's speech or an effect is playing (not a scanning word).
bool SoundBusy();
// Clips the players have loaded from the archive so far (each play of a
// clip loads it once).
uint32_t ClipsLoaded();
void StopSounds();
// Called with every phrase started (a single clip as a chain of one),
// whether or not it can be heard; null: nobody. For tests and tools.
void SetSpeechWatcher(std::function<void(const TSoundChain&)> watcher);
void ReleaseSounds();   // frees the three players
