/*
 * Resolves the mixer's functions into one static table on first use and remembers the outcome, so
 * a failed load is never tried again.
 */
#include "platform/mixerlibrary.h"

#include <string>
#include <dlfcn.h>

namespace {

// The library's run-time name (its Debian package: libsdl-mixer1.2).
constexpr const char* kMixerSoname = "libSDL_mixer-1.2.so.0";

enum class LoadState { kNotTried, kLoaded, kFailed };
LoadState state = LoadState::kNotTried;
TMixerLibrary library;
std::string failure;

bool Load() {
    void* handle = dlopen(kMixerSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Fetched at once, because later dl calls replace or clear the message.
        const char* why = dlerror();
        failure = std::string("The sound library could not be loaded: ") + (why ? why : kMixerSoname);
        return false;
    }
    // A missing function does not stop the run through the list, so `failure` ends up naming the
    // last one missing.
    bool all = true;
#define DORVA_MIXER_RESOLVE(name)                                                   \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));       \
    if (!library.name) {                                                            \
        failure = std::string("The sound library ") + kMixerSoname + " has no " #name; \
        all = false;                                                                \
    }
    DORVA_MIXER_FUNCTIONS(DORVA_MIXER_RESOLVE)
#undef DORVA_MIXER_RESOLVE
    // A library without every function is not used; it stays mapped, as a
    // loaded one does.
    return all;
}

}  // namespace

const TMixerLibrary* MixerLibrary() {
    if (state == LoadState::kNotTried) state = Load() ? LoadState::kLoaded : LoadState::kFailed;
    if (state == LoadState::kFailed) {
        // Set again on every call, since other SDL calls may have overwritten the error in
        // between.
        SDL_SetError("%s", failure.c_str());
        return nullptr;
    }
    return &library;
}
