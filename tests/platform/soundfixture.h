// Helpers for audio tests on SDL's dummy audio driver: WAV clips whose
// samples all hold one value, small archives of them, and a recorder that
// sees every sample the mixer puts out (its post-mix hook), so a test can
// tell which clips were actually played, in which order and how far. Clip
// values are non-zero; silence (0) is not recorded.
#pragma once
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "platform/audio.h"
#include "tools/lib/joinwriter.h"

namespace soundtest {

constexpr int kRate = 44100;   // the mixer's format: no conversion at load

inline void Put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
inline void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A mono 16-bit PCM WAV of `samples` samples, every one `value`.
inline std::vector<unsigned char> MakeWav(int samples, int16_t value, int rate = kRate) {
    std::vector<unsigned char> b;
    const uint32_t data = static_cast<uint32_t>(samples) * 2;
    for (char c : std::string("RIFF")) b.push_back(c);
    Put32(b, 36 + data);
    for (char c : std::string("WAVEfmt ")) b.push_back(c);
    Put32(b, 16);
    Put16(b, 1);   // PCM
    Put16(b, 1);   // mono
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    for (char c : std::string("data")) b.push_back(c);
    Put32(b, data);
    for (int i = 0; i < samples; ++i) Put16(b, static_cast<uint16_t>(value));
    return b;
}

inline int SamplesForMs(int ms) { return kRate * ms / 1000; }

// Unique per process: ctest runs tests of one program side by side.
inline std::string TempPath(const char* name) {
    return testing::TempDir() + "dorva_sound_" + std::to_string(getpid()) + "_" + name;
}

inline JoinEntry Entry(uint16_t id, uint16_t sub, std::vector<unsigned char> data) {
    JoinEntry e;
    e.id = id;
    e.subId = sub;
    e.name = std::to_string(id) + "_" + std::to_string(sub) + ".wav";
    e.data = std::move(data);
    return e;
}

// Every non-silent sample the mixer puts out, as runs of equal values.
class Recorder {
public:
    struct Run {
        int16_t value;
        long count;
    };
    void Attach() { Mix_SetPostMix(&Recorder::Mixed, this); }
    void Detach() { Mix_SetPostMix(nullptr, nullptr); }
    std::vector<Run> Runs() {
        std::lock_guard<std::mutex> l(m_);
        return runs_;
    }
    std::vector<int16_t> Values() {
        std::vector<int16_t> v;
        for (const Run& r : Runs()) v.push_back(r.value);
        return v;
    }
    bool Saw(int16_t value) {
        for (const Run& r : Runs())
            if (r.value == value) return true;
        return false;
    }
    // From now on every sample counts as played after a stop.
    void MarkStop() {
        std::lock_guard<std::mutex> l(m_);
        stopped_ = true;
    }
    long AfterStop() {
        std::lock_guard<std::mutex> l(m_);
        return afterStop_;
    }
    void Clear() {
        std::lock_guard<std::mutex> l(m_);
        runs_.clear();
        stopped_ = false;
        afterStop_ = 0;
    }

private:
    static void Mixed(void* self, Uint8* stream, int len) {
        auto* r = static_cast<Recorder*>(self);
        const int16_t* s = reinterpret_cast<const int16_t*>(stream);
        std::lock_guard<std::mutex> l(r->m_);
        for (int i = 0; i < len / 2; ++i) {
            if (s[i] == 0) continue;
            if (r->runs_.empty() || r->runs_.back().value != s[i])
                r->runs_.push_back({s[i], 1});
            else
                ++r->runs_.back().count;
            if (r->stopped_) ++r->afterStop_;
        }
    }
    std::mutex m_;
    std::vector<Run> runs_;
    bool stopped_ = false;
    long afterStop_ = 0;
};

inline SDL_AudioSpec MixerSpec() {
    SDL_AudioSpec spec = {};
    spec.freq = kRate;
    spec.format = AUDIO_S16LSB;
    spec.channels = 1;
    return spec;
}

// Polls `cond` until it holds or `ms` milliseconds of real time passed.
template <class F>
bool WaitFor(F cond, int ms = 5000) {
    Uint32 start = SDL_GetTicks();
    while (!cond()) {
        if (SDL_GetTicks() - start > static_cast<Uint32>(ms)) return false;
        SDL_Delay(1);
    }
    return true;
}

}  // namespace soundtest
