// The sound mixer library, loaded when the audio is first opened rather than
// with the program: with its decoders (a MIDI synthesiser and its sound
// servers among them) it is most of what the dynamic loader would map before
// the first screen, and no screen needs it before there is something to hear.
#pragma once
#include <SDL/SDL_mixer.h>

// Every mixer function the audio layer calls.
#define DORVA_MIXER_FUNCTIONS(X) \
    X(Mix_OpenAudio)             \
    X(Mix_CloseAudio)            \
    X(Mix_QuerySpec)             \
    X(Mix_AllocateChannels)      \
    X(Mix_ChannelFinished)       \
    X(Mix_LoadWAV_RW)            \
    X(Mix_FreeChunk)             \
    X(Mix_PlayChannelTimed)      \
    X(Mix_HaltChannel)           \
    X(Mix_Pause)                 \
    X(Mix_Resume)                \
    X(Mix_LoadMUS)               \
    X(Mix_FreeMusic)             \
    X(Mix_PlayMusic)             \
    X(Mix_FadeInMusic)           \
    X(Mix_FadeOutMusic)          \
    X(Mix_HaltMusic)             \
    X(Mix_PauseMusic)            \
    X(Mix_ResumeMusic)           \
    X(Mix_PlayingMusic)          \
    X(Mix_VolumeMusic)

struct TMixerLibrary {
#define DORVA_MIXER_MEMBER(name) decltype(&::name) name = nullptr;
    DORVA_MIXER_FUNCTIONS(DORVA_MIXER_MEMBER)
#undef DORVA_MIXER_MEMBER
};

// The library's functions, loaded on the first call and kept for the life of
// the process; null when it cannot be loaded (SDL's error says why, and every
// later call answers the same).
const TMixerLibrary* MixerLibrary();
