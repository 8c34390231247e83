// Sound effects, chained clip sequences and one background music stream
// over SDL_mixer. Two switches (effects, music) silence each kind without
// changing the callers. When the mixer is not open everything keeps working:
// a "played" sound counts as playing for as long as its audio would last
// (game time), and nothing is audible.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

class TJoinFile;

constexpr int kMixChannels = 20;

// One loaded sound. Plain structure; LoadSound fills it, FreeSound empties it.
struct TSound {
    std::optional<std::string> error;   // SDL's text when loading failed
    TSound* next = nullptr;       // played after this one in a sequence; not owned
    uint32_t length = 0;          // bytes of audio in the format of `spec`
    SDL_AudioSpec spec = {};      // the mixer's format (the file's own when no mixer)
    int32_t channel = 0;          // mixer channel 0..19; callers may change it
    Mix_Chunk* chunk = nullptr;   // owned; null when the mixer is not open
};

// An owned array of owned sounds.
struct TSoundList {
    TSound** sounds = nullptr;
    int32_t count = 0;
};

// Mixer. OpenAudio returns SDL_mixer's result (< 0: failure, SDL's error says
// why, and the layer runs silent). Opens with the given format's rate, sample
// format and channels, 1024 samples, 20 channels; a null spec reopens with
// the last one.
int OpenAudio(const SDL_AudioSpec* spec);
// The mixer opened when first needed, not at start: RequestAudio records the
// format, and the first LoadSound or LoadMusic, or OpenRequestedAudio, opens
// it. OpenRequestedAudio is false when the request failed, now or at an
// earlier try (SDL's error then says why), and true otherwise, also when
// nothing was requested.
void RequestAudio(const SDL_AudioSpec* spec);
bool OpenRequestedAudio();
void CloseAudio();
void SetSoundsEnabled(bool on);
void SetMusicEnabled(bool on);
bool IsAudioOpen();
bool SoundsEnabled();
bool MusicEnabled();

// Loading never fails hard: a missing or undecodable entry leaves `error`
// set and the sound is skipped when played. A null archive means the
// application's resource archive.
void LoadSound(TSound* sound, TJoinFile* archive, uint16_t id, int32_t k);
void LoadSound(TSound* sound, uint16_t id, int32_t k);
// Sound i from entry (ids[i], ks[i]); replaces whatever `list` held.
void LoadSoundList(TSoundList* list, TJoinFile* archive, const uint16_t* ids, const int32_t* ks, int32_t n);
// Stops the sound wherever it is current (also as a later link of a playing
// sequence), then releases its data. The structure itself stays the caller's.
void FreeSound(TSound* sound);
void FreeSoundList(TSoundList* list);   // frees every sound and the array

// Starts the sound once on its channel, replacing what played there. With
// effects off or no mixer nothing is heard, but the sound counts as playing
// for its duration.
void PlaySound(TSound* sound);
// Links the list in order and plays it; each sound starts when the previous
// one has ended (unloadable sounds are skipped).
void PlaySequence(TSoundList* list);
void StopSound(TSound* sound);
bool IsSoundPlaying();
// The same for one channel (false for a channel that does not exist).
bool IsChannelPlaying(int32_t channel);
void StopAllSounds();
void PauseSounds();    // every channel (a game is interrupted)
void ResumeSounds();
// Milliseconds the sound lasts (0 when unknown).
uint32_t SoundDuration(const TSound* sound);

// Music. Every call but LoadMusic/FreeMusic/IsMusicPlaying does nothing with
// music off; LoadMusic replaces the current piece and returns whether it
// loaded (false without a mixer).
bool LoadMusic(const char* path);
void FreeMusic();
void PlayMusic();          // once
void PlayMusicLooped();    // endless
void FadeInMusic();        // endless, 1000 ms fade-in
void FadeOutMusic();       // 2000 ms
void HaltMusic();
void PauseMusic();
void ResumeMusic();
bool IsMusicPlaying();
void SetMusicVolume();     // 50 of 128
