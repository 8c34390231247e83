#include "platform/audio.h"

#include <cstring>
#include "core/clock.h"
#include "platform/joinfile.h"
#include "platform/mixerlibrary.h"

namespace {

// Every access to channelSound and to the `next` links of sounds that may be
// playing happens under SDL's audio lock. SDL_mixer calls the finished
// handler on the mixing thread with that lock already held (and from
// Mix_HaltChannel on the calling thread, also under it); the lock is
// recursive, so the handler may take it again and Mix_ calls made while
// holding it cannot deadlock. No other lock is involved.
struct AudioLock {
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

// Longest walk along `next` links; guards against a list linked into a ring.
constexpr int kMaxLinks = 4096;

bool audioOpen = false;
// The mixer library's functions once the audio has been opened.
const TMixerLibrary* mix = nullptr;
// A format asked for by RequestAudio and not tried yet; once tried, whether
// that failed and why.
bool audioRequested = false;
bool requestFailed = false;
std::string requestError;
bool soundsEnabled = true;
bool musicEnabled = true;
SDL_AudioSpec mixerSpec = {};
TSound* channelSound[kMixChannels] = {};
// Per channel: game time until which a sound there counts as playing when
// effects cannot be heard (0: nothing).
uint32_t silentUntil[kMixChannels] = {};
Mix_Music* music = nullptr;

bool Audible() { return audioOpen && soundsEnabled; }
bool ValidChannel(int32_t ch) { return ch >= 0 && ch < kMixChannels; }

// First sound from `s` on (following links) that can be started on a channel.
TSound* PlayableFrom(TSound* s) {
    for (int i = 0; s && i < kMaxLinks; ++i, s = s->next)
        if (!s->error && s->chunk) return s;
    return nullptr;
}

// Caller holds the audio lock. Clearing the entry before halting keeps the
// finished handler (run synchronously by the halt) from starting the next
// sound of the stopped sequence.
void HaltLocked(int ch) {
    channelSound[ch] = nullptr;
    if (audioOpen) mix->Mix_HaltChannel(ch);
}

// Caller holds the audio lock; `s` is playable.
void StartLocked(int ch, TSound* s) {
    HaltLocked(ch);
    channelSound[ch] = s;
    if (mix->Mix_PlayChannelTimed(ch, s->chunk, 0, -1) < 0) channelSound[ch] = nullptr;
}

void ChannelFinished(int ch) {
    AudioLock lock;
    if (!ValidChannel(ch)) return;
    TSound* s = channelSound[ch];
    if (!s) return;
    // A sound of the sequence that failed to load is skipped, so the entry
    // never names a sound that is not actually playing.
    TSound* n = PlayableFrom(s->next);
    channelSound[ch] = n;
    if (n && mix->Mix_PlayChannelTimed(ch, n->chunk, 0, -1) < 0) channelSound[ch] = nullptr;
}

void RaiseSilent(int32_t ch, uint32_t ms) {
    if (!ValidChannel(ch)) return;
    uint32_t until = GameTicks() + ms;
    if (until == 0) until = 1;
    silentUntil[ch] = until;
}

// Stops every channel whose current sound is `s` or leads to it.
void Forget(const TSound* s) {
    AudioLock lock;
    for (int ch = 0; ch < kMixChannels; ++ch) {
        const TSound* p = channelSound[ch];
        for (int i = 0; p && i < kMaxLinks; ++i, p = p->next) {
            if (p == s) {
                HaltLocked(ch);
                break;
            }
        }
    }
}

void ReleaseSound(TSound* s) {
    s->error.reset();
    if (s->chunk) mix->Mix_FreeChunk(s->chunk);
    s->chunk = nullptr;
    s->length = 0;
    s->next = nullptr;
}

}  // namespace

int OpenAudio(const SDL_AudioSpec* spec) {
    if (audioOpen) CloseAudio();
    if (spec) mixerSpec = *spec;
    audioRequested = false;
    {
        AudioLock lock;
        for (auto& s : channelSound) s = nullptr;
    }
    for (auto& t : silentUntil) t = 0;
    // The program starts without the audio subsystem: it comes up with the mixer.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return -1;
    if (!mix) mix = MixerLibrary();
    if (!mix) return -1;
    int result = mix->Mix_OpenAudio(mixerSpec.freq, mixerSpec.format, mixerSpec.channels, 1024);
    if (result >= 0) {
        // The mixer converts every chunk to the format it obtained.
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (mix->Mix_QuerySpec(&freq, &format, &channels)) {
            mixerSpec.freq = freq;
            mixerSpec.format = format;
            mixerSpec.channels = static_cast<Uint8>(channels);
        }
        mix->Mix_AllocateChannels(kMixChannels);
        mix->Mix_ChannelFinished(ChannelFinished);
    }
    audioOpen = result >= 0;
    return result;
}

void RequestAudio(const SDL_AudioSpec* spec) {
    if (!spec || audioOpen) return;
    mixerSpec = *spec;
    audioRequested = true;
    requestFailed = false;
}

bool OpenRequestedAudio() {
    if (audioRequested) {
        requestFailed = OpenAudio(nullptr) < 0;
        if (requestFailed) requestError = SDL_GetError();
    }
    // The reason stays SDL's error for whoever reports it, however late.
    if (requestFailed) SDL_SetError("%s", requestError.c_str());
    return !requestFailed;
}

void CloseAudio() {
    audioRequested = false;
    requestFailed = false;
    if (audioOpen) {
        {
            AudioLock lock;
            for (int ch = 0; ch < kMixChannels; ++ch) HaltLocked(ch);
        }
        FreeMusic();
        mix->Mix_ChannelFinished(nullptr);
        mix->Mix_CloseAudio();
        audioOpen = false;
    }
    for (auto& t : silentUntil) t = 0;
}

void SetSoundsEnabled(bool on) { soundsEnabled = on; }
void SetMusicEnabled(bool on) { musicEnabled = on; }
bool IsAudioOpen() { return audioOpen; }
bool SoundsEnabled() { return soundsEnabled; }
bool MusicEnabled() { return musicEnabled; }

void LoadSound(TSound* sound, TJoinFile* archive, uint16_t id, int32_t k) {
    if (!sound) return;
    OpenRequestedAudio();
    // A reloaded sound stops where it plays; a fresh one touches no channel.
    Forget(sound);
    ReleaseSound(sound);
    sound->spec = mixerSpec;
    sound->channel = 0;
    if (!archive) archive = resources;
    TJoinElement* entry = archive ? archive->LoadEntry(id, k) : nullptr;
    SDL_RWops* rw = nullptr;
    if (!entry) {
        SDL_SetError("Cannot find sound %d,%d", id, k);
    } else if (entry->data && entry->dataSize > 0) {
        rw = EntryStream(entry);
    } else {
        SDL_SetError("Empty sound entry %d,%d", id, k);
    }
    bool ok = false;
    if (rw && audioOpen) {
        sound->chunk = mix->Mix_LoadWAV_RW(rw, 1);
        if (sound->chunk) {
            sound->length = sound->chunk->alen;
            ok = true;
        }
    } else if (rw) {
        // No mixer: decode only to learn how long the sound lasts.
        SDL_AudioSpec own;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (SDL_LoadWAV_RW(rw, 1, &own, &buffer, &bytes)) {
            sound->spec = own;
            sound->length = bytes;
            SDL_FreeWAV(buffer);
            ok = true;
        }
    }
    if (!ok) sound->error = SDL_GetError();
    if (entry) archive->ReleaseEntry(entry);
}

void LoadSound(TSound* sound, uint16_t id, int32_t k) { LoadSound(sound, nullptr, id, k); }

void LoadSoundList(TSoundList* list, TJoinFile* archive, const uint16_t* ids, const int32_t* ks, int32_t n) {
    if (!list) return;
    FreeSoundList(list);
    if (n <= 0 || !ids || !ks) return;
    list->sounds = new TSound*[n];
    list->count = n;
    for (int32_t i = 0; i < n; ++i) {
        list->sounds[i] = new TSound;
        LoadSound(list->sounds[i], archive, ids[i], ks[i]);
    }
}

void FreeSound(TSound* sound) {
    if (!sound) return;
    StopSound(sound);
    Forget(sound);
    ReleaseSound(sound);
}

void FreeSoundList(TSoundList* list) {
    if (!list) return;
    // Stop first, so that no channel walks into a sound freed below.
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->sounds[i]) {
            StopSound(list->sounds[i]);
            Forget(list->sounds[i]);
        }
    }
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->sounds[i]) ReleaseSound(list->sounds[i]);
        delete list->sounds[i];
    }
    delete[] list->sounds;
    list->sounds = nullptr;
    list->count = 0;
}

uint32_t SoundDuration(const TSound* sound) {
    if (!sound) return 0;
    uint64_t bits = sound->spec.format & 0xFF;
    uint64_t rate = static_cast<uint64_t>(sound->spec.freq > 0 ? sound->spec.freq : 0) * sound->spec.channels * bits;
    if (rate == 0) return 0;
    uint64_t ms = static_cast<uint64_t>(sound->length) * 8000 / rate;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<uint32_t>(ms);
}

void PlaySound(TSound* sound) {
    if (!sound || sound->error) return;
    if (Audible() && sound->chunk && ValidChannel(sound->channel)) {
        AudioLock lock;
        StartLocked(sound->channel, sound);
    }
    RaiseSilent(sound->channel, SoundDuration(sound));
}

void PlaySequence(TSoundList* list) {
    if (!list || list->count <= 0 || !list->sounds) return;
    TSound* first = nullptr;
    uint32_t total = 0;
    {
        AudioLock lock;
        TSound* prev = nullptr;
        for (int32_t i = 0; i < list->count; ++i) {
            TSound* s = list->sounds[i];
            if (!s) continue;
            if (prev) prev->next = s;
            prev = s;
            if (!s->error) {
                if (!first) first = s;
                total += SoundDuration(s);
            }
        }
    }
    if (!first) return;
    PlaySound(first);
    // Silent: the whole sequence counts as playing, as it would when heard.
    RaiseSilent(first->channel, total);
}

void StopSound(TSound* sound) {
    if (!sound) return;
    if (Audible()) {
        if (ValidChannel(sound->channel)) {
            AudioLock lock;
            HaltLocked(sound->channel);
        }
    } else if (ValidChannel(sound->channel)) {
        silentUntil[sound->channel] = 0;
    }
}

bool IsSoundPlaying() {
    if (Audible()) {
        AudioLock lock;
        for (TSound* s : channelSound)
            if (s) return true;
        return false;
    }
    uint32_t now = GameTicks();
    bool playing = false;
    for (auto& t : silentUntil) {
        if (t != 0 && now > t) t = 0;
        if (t != 0) playing = true;
    }
    return playing;
}

bool IsChannelPlaying(int32_t ch) {
    if (!ValidChannel(ch)) return false;
    if (Audible()) {
        AudioLock lock;
        return channelSound[ch] != nullptr;
    }
    uint32_t& t = silentUntil[ch];
    if (t != 0 && GameTicks() > t) t = 0;
    return t != 0;
}

void StopAllSounds() {
    if (Audible()) {
        AudioLock lock;
        for (int ch = 0; ch < kMixChannels; ++ch) HaltLocked(ch);
    }
    for (auto& t : silentUntil) t = 0;
}

// Every channel and whatever the switch: the single voice clips play on
// channel 1, and the switch follows whichever kind was started last.
void PauseSounds() {
    if (audioOpen) mix->Mix_Pause(-1);
}

void ResumeSounds() {
    if (audioOpen) mix->Mix_Resume(-1);
}

bool LoadMusic(const char* path) {
    OpenRequestedAudio();
    FreeMusic();
    if (!audioOpen || !path) return false;
    music = mix->Mix_LoadMUS(path);
    return music != nullptr;
}

void FreeMusic() {
    if (music) mix->Mix_FreeMusic(music);
    music = nullptr;
}

namespace {
bool MusicUsable() { return musicEnabled && audioOpen && music; }
}  // namespace

void PlayMusic() {
    if (MusicUsable()) mix->Mix_PlayMusic(music, 1);
}

void PlayMusicLooped() {
    if (MusicUsable()) mix->Mix_PlayMusic(music, -1);
}

void FadeInMusic() {
    if (MusicUsable()) mix->Mix_FadeInMusic(music, -1, 1000);
}

void FadeOutMusic() {
    if (musicEnabled && audioOpen) mix->Mix_FadeOutMusic(2000);
}

void HaltMusic() {
    if (musicEnabled && audioOpen) mix->Mix_HaltMusic();
}

void PauseMusic() {
    if (musicEnabled && audioOpen) mix->Mix_PauseMusic();
}

void ResumeMusic() {
    if (musicEnabled && audioOpen) mix->Mix_ResumeMusic();
}

bool IsMusicPlaying() { return audioOpen && mix->Mix_PlayingMusic() != 0; }

void SetMusicVolume() {
    if (musicEnabled && audioOpen) mix->Mix_VolumeMusic(50);
}
