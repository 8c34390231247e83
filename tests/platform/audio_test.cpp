/*
 * Plays clips through the sound layer and checks both what the layer reports and what was really
 * mixed. Every sample of a good clip has the same value, so the recorder's output tells which clip
 * was heard and for how long. Tests with a mixer call Open first, start clips from the suite's
 * archive and wait for a recorded value or for silence; the silent tests move a hand-set clock
 * instead. Stops are checked by marking the moment and counting what is heard after it. The last
 * tests cover a mixer that is only requested and opens on first use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "core/clock.h"
#include "platform/audio.h"
#include "platform/joinfile.h"
#include "platform/soundfixture.h"

using namespace soundtest;

namespace {

// Archive (group 1): clip 0..2 three 60 ms clips of values 1000, 2000,
// 3000; 3 and 4 500 ms clips (4000, 5000); 5 an empty entry; 6 bytes that
// are no WAV; 7 a 100 ms clip; 8 a clip of one sample; 9..11 tiny clips for
// the stress test.
constexpr int kShortMs = 60;
// Long enough for a test to see the clip start and still act while it plays.
constexpr int kLongMs = 500;

// The archive is written once for the suite, while the audio subsystem, the reader and both
// switches are set up anew for each test. The mixer is left closed, so a test chooses between
// audible play with Open and play without a mixer.
class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        path_ = new std::string(TempPath("audio.bin"));
        std::vector<JoinEntry> e;
        e.push_back(Entry(1, 0, MakeWav(SamplesForMs(kShortMs), 1000)));
        e.push_back(Entry(1, 1, MakeWav(SamplesForMs(kShortMs), 2000)));
        e.push_back(Entry(1, 2, MakeWav(SamplesForMs(kShortMs), 3000)));
        e.push_back(Entry(1, 3, MakeWav(SamplesForMs(kLongMs), 4000)));
        e.push_back(Entry(1, 4, MakeWav(SamplesForMs(kLongMs), 5000)));
        e.push_back(Entry(1, 5, {}));
        e.push_back(Entry(1, 6, std::vector<unsigned char>(100, 0x55)));
        e.push_back(Entry(1, 7, MakeWav(SamplesForMs(100), 7000)));
        e.push_back(Entry(1, 8, MakeWav(1, 8000)));
        e.push_back(Entry(1, 9, MakeWav(SamplesForMs(3), 9000)));
        e.push_back(Entry(1, 10, MakeWav(SamplesForMs(7), 10000)));
        e.push_back(Entry(1, 11, MakeWav(SamplesForMs(15), 11000)));
        std::string error;
        ASSERT_TRUE(WriteArchive(*path_, e, &error)) << error;
    }
    static void TearDownTestSuite() {
        std::remove(path_->c_str());
        delete path_;
    }

    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        archive = new TJoinFile(path_->c_str());
        // The empty entry and the one that is no WAV count too: they are proper directory entries
        // and fail only when loaded as sounds.
        ASSERT_EQ(archive->ReadDirectory(), 12);
        SetSoundsEnabled(true);
        SetMusicEnabled(true);
    }
    // The order matters. Lists and sounds go first, while the mixer is still there to stop those
    // that play; then the recorder lets go, the mixer closes, and the audio subsystem ends last.
    void TearDown() override {
        for (auto& l : lists) FreeSoundList(&l);
        for (TSound* s : sounds) {
            FreeSound(s);
            delete s;
        }
        recorder.Detach();
        CloseAudio();
        SetTimeSource(nullptr);
        delete archive;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Open() {
        SDL_AudioSpec spec = MixerSpec();
        ASSERT_GE(OpenAudio(&spec), 0) << SDL_GetError();
        ASSERT_TRUE(IsAudioOpen());
        recorder.Attach();
    }
    // The sound is kept for TearDown to free, also when loading failed; the reason is then in its
    // `error`.
    TSound* Load(int k) {
        TSound* s = new TSound;
        LoadSound(s, archive, 1, k);
        sounds.push_back(s);
        return s;
    }
    TSoundList* LoadList(std::vector<int32_t> ks) {
        // Adding at the end of a deque leaves pointers to earlier lists valid, which a growing
        // vector would not; callers keep these pointers while the lists play.
        lists.emplace_back();
        std::vector<uint16_t> ids(ks.size(), 1);
        LoadSoundList(&lists.back(), archive, ids.data(), ks.data(), static_cast<int32_t>(ks.size()));
        return &lists.back();
    }

    static std::string* path_;
    TJoinFile* archive = nullptr;
    std::vector<TSound*> sounds;
    std::deque<TSoundList> lists;   // stable addresses
    Recorder recorder;
};
std::string* AudioTest::path_ = nullptr;

TEST_F(AudioTest, SequencePlaysEverySoundToItsEndAndCountsAsPlayingUntilTheLast) {
    Open();
    TSoundList* list = LoadList({0, 1, 2});
    PlaySequence(list);
    EXPECT_TRUE(IsSoundPlaying());
    ASSERT_TRUE(WaitFor([] { return !IsSoundPlaying(); }));
    // At the moment the layer reports silence, all three have been mixed,
    // whole and in order.
    const long n = SamplesForMs(kShortMs);
    auto runs = recorder.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].value, 1000);
    EXPECT_EQ(runs[1].value, 2000);
    EXPECT_EQ(runs[2].value, 3000);
    // A count below n would mean a clip cut short by its successor or by the end of the sequence.
    for (const auto& r : runs) EXPECT_EQ(r.count, n) << "value " << r.value;
}

TEST_F(AudioTest, StopAllSoundsEndsASequenceAndNothingOfTheRestPlays) {
    Open();
    TSoundList* list = LoadList({3, 4, 0});
    PlaySequence(list);
    ASSERT_TRUE(WaitFor([&] { return recorder.Saw(4000); }));
    StopAllSounds();
    recorder.MarkStop();
    EXPECT_FALSE(IsSoundPlaying());
    // One second covers the rest of the first clip and the whole second one, so a sequence that
    // went on would be heard.
    SDL_Delay(2 * kLongMs);
    EXPECT_EQ(recorder.AfterStop(), 0);
    EXPECT_FALSE(recorder.Saw(1000));
    EXPECT_FALSE(IsSoundPlaying());
}

// A game's pause holds the voice clip on channel 1 as well as channel 0,
// also after the sound switch was turned off (speech off, effects on).
TEST_F(AudioTest, PauseHoldsEveryChannelWhateverTheSwitchAndResumeGoesOn) {
    Open();
    TSound* effect = Load(3);
    TSound* voice = Load(4);
    voice->channel = 1;
    PlaySound(effect);
    PlaySound(voice);
    // Samples of channels that sound together add up, so 9000 appears only while both clips are
    // playing.
    ASSERT_TRUE(WaitFor([&] { return recorder.Saw(4000 + 5000); }));
    // Turning the switch off does not end clips that already play, so PauseSounds has to act on
    // the channels without asking the switch.
    SetSoundsEnabled(false);
    PauseSounds();
    EXPECT_EQ(Mix_Paused(0), 1);
    EXPECT_EQ(Mix_Paused(1), 1);
    SDL_Delay(100);   // let the mixer take the pause
    recorder.MarkStop();
    SDL_Delay(200);
    EXPECT_EQ(recorder.AfterStop(), 0);
    ResumeSounds();
    // With -1 SDL_mixer returns the number of paused channels, so 0 means that none is still held.
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(WaitFor([&] { return recorder.AfterStop() > 0; }));
}

TEST_F(AudioTest, StoppingOneSoundOfASequenceEndsTheSequence) {
    Open();
    TSoundList* list = LoadList({3, 4});
    PlaySequence(list);
    ASSERT_TRUE(WaitFor([&] { return recorder.Saw(4000); }));
    // To the mixer a stopped clip is a finished channel, just like one that played out. The
    // sequence must not take it as the cue for its next clip; the wait below is long enough to
    // hear that clip start.
    StopSound(list->sounds[0]);
    recorder.MarkStop();
    SDL_Delay(kLongMs + 100);
    EXPECT_EQ(recorder.AfterStop(), 0);
    EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(AudioTest, UnloadableSoundsKeepTheirErrorAndAreSkipped) {
    Open();
    struct Case {
        int k;
        const char* what;
    } cases[] = {{5, "empty entry"}, {6, "not a WAV"}, {99, "missing entry"}};
    for (const Case& c : cases) {
        TSound* s = Load(c.k);
        ASSERT_TRUE(s->error) << c.what;
        EXPECT_NE(*s->error, "") << c.what;
        EXPECT_EQ(s->chunk, nullptr) << c.what;
        PlaySound(s);
        EXPECT_FALSE(IsSoundPlaying()) << c.what;
    }
    // A sequence goes on over a clip that failed to load.
    TSoundList* list = LoadList({0, 6, 99, 2});
    PlaySequence(list);
    ASSERT_TRUE(WaitFor([] { return !IsSoundPlaying(); }));
    EXPECT_EQ(recorder.Values(), (std::vector<int16_t>{1000, 3000}));
}

TEST_F(AudioTest, ANewSoundOnTheChannelReplacesTheSequence) {
    Open();
    TSoundList* list = LoadList({3, 4});
    TSound* effect = Load(0);
    PlaySequence(list);
    ASSERT_TRUE(WaitFor([&] { return recorder.Saw(4000); }));
    PlaySound(effect);
    ASSERT_TRUE(WaitFor([] { return !IsSoundPlaying(); }));
    auto values = recorder.Values();
    // No 5000 in between: cutting off the first clip must not start the second one of the replaced
    // sequence.
    EXPECT_EQ(values, (std::vector<int16_t>{4000, 1000}));
}

TEST_F(AudioTest, FreeingAPlayingSequenceStopsIt) {
    Open();
    TSoundList* list = LoadList({3, 4});
    PlaySequence(list);
    ASSERT_TRUE(WaitFor([&] { return recorder.Saw(4000); }));
    SetSoundsEnabled(false);   // the stop must not depend on the switch
    // The list stays in `lists`, so TearDown frees it again; FreeSoundList has to accept a list
    // that is already freed.
    FreeSoundList(list);
    SetSoundsEnabled(true);
    recorder.MarkStop();
    EXPECT_FALSE(IsSoundPlaying());
    SDL_Delay(kLongMs + 100);
    EXPECT_EQ(recorder.AfterStop(), 0);
}

// Silent play: effects off or no mixer. A sound counts as playing for as
// long as it would be heard, on the game clock.
struct SilentCase {
    const char* name;
    // True: the mixer is open but the effects are switched off. False: it is never opened.
    bool mixer;
};

class SilentTest : public AudioTest, public ::testing::WithParamInterface<SilentCase> {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        if (GetParam().mixer) {
            Open();
            SetSoundsEnabled(false);
        }
        // The function reads `now` through the fixture, so a later assignment in a test takes
        // effect at once.
        SetTimeSource([this] { return now; });
        now = 5000;
    }
    uint32_t now = 0;
};

// The last millisecond still counts: started at 5000 with 100 ms, the sound plays at 5100 and is
// over at 5101.
TEST_P(SilentTest, ASoundLastsItsDuration) {
    TSound* s = Load(7);   // 100 ms
    ASSERT_FALSE(s->error) << *s->error;
    EXPECT_EQ(SoundDuration(s), 100u);
    EXPECT_FALSE(IsSoundPlaying());
    PlaySound(s);
    EXPECT_TRUE(IsSoundPlaying());
    now = 5100;
    EXPECT_TRUE(IsSoundPlaying());
    now = 5101;
    EXPECT_FALSE(IsSoundPlaying());
    EXPECT_TRUE(recorder.Runs().empty());
}

// One sample is far shorter than a millisecond. By the same rule the sound still counts as playing
// at its start time, 5000, so a caller sees it play at least once.
TEST_P(SilentTest, ASoundOfNoLengthEndsOneMillisecondLater) {
    TSound* s = Load(8);   // one sample
    PlaySound(s);
    EXPECT_TRUE(IsSoundPlaying());
    now = 5001;
    EXPECT_FALSE(IsSoundPlaying());
}

// Three clips of 60 ms end at 5180, which still counts as playing; 5181 does not.
TEST_P(SilentTest, ASequenceLastsAsLongAsAllItsSounds) {
    TSoundList* list = LoadList({0, 1, 2});
    PlaySequence(list);
    now = 5000 + 3 * kShortMs;
    EXPECT_TRUE(IsSoundPlaying());
    now += 1;
    EXPECT_FALSE(IsSoundPlaying());
}

TEST_P(SilentTest, StoppingEndsAtOnce) {
    TSoundList* list = LoadList({3, 4});
    PlaySequence(list);
    now = 5050;
    EXPECT_TRUE(IsSoundPlaying());
    StopAllSounds();
    EXPECT_FALSE(IsSoundPlaying());
    // The second run is ended through its first sound only, which takes the whole sequence with
    // it, as with an audible one.
    PlaySequence(list);
    StopSound(list->sounds[0]);
    EXPECT_FALSE(IsSoundPlaying());
}

INSTANTIATE_TEST_SUITE_P(Modes, SilentTest,
                         ::testing::Values(SilentCase{"effectsOff", true}, SilentCase{"noMixer", false}),
                         [](const ::testing::TestParamInfo<SilentCase>& i) { return std::string(i.param.name); });

TEST_F(AudioTest, WithoutAMixerNothingIsAudibleAndNothingFails) {
    EXPECT_FALSE(IsAudioOpen());
    TSound* s = Load(0);
    // No mixer is not an error of the clip: it has no chunk to play, but `error` stays empty,
    // unlike for an entry that cannot be read.
    EXPECT_EQ(s->chunk, nullptr);
    EXPECT_FALSE(s->error);
    PauseSounds();
    ResumeSounds();
    EXPECT_FALSE(LoadMusic("nothing.ogg"));
    PlayMusicLooped();
    EXPECT_FALSE(IsMusicPlaying());
    StopAllSounds();
    EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(AudioTest, MusicFollowsItsSwitch) {
    Open();
    EXPECT_FALSE(LoadMusic("no/such/Music1.ogg"));
    std::string piece = std::string(getenv("DORVA_BINARY_DIR") ? getenv("DORVA_BINARY_DIR") : ".") +
                        "/gamedata/music/Music1.ogg";
    // The music is a product of the build, so the rest is skipped where it is not there.
    if (!LoadMusic(piece.c_str())) GTEST_SKIP() << "no built music at " << piece;
    SetMusicEnabled(false);
    FadeInMusic();
    EXPECT_FALSE(IsMusicPlaying());
    SetMusicEnabled(true);
    SetMusicVolume();
    // An argument of -1 only asks for the volume and does not change it; the scale ends at 128.
    EXPECT_EQ(Mix_VolumeMusic(-1), 50);
    PlayMusicLooped();
    EXPECT_TRUE(IsMusicPlaying());
    HaltMusic();
    EXPECT_FALSE(IsMusicPlaying());
    FreeMusic();
}

// Sequences started, replaced, stopped and freed from this thread while the
// mixer thread finishes channels and starts the next sounds. Run it under
// the sanitizer build (and ThreadSanitizer) to catch races and stale links.
TEST_F(AudioTest, StartingAndStoppingWhileChannelsFinishIsSafe) {
    Open();
    // The fixed seed repeats the same choices on each run, but the timing against the mixer thread
    // still varies.
    std::mt19937 rng(1234);
    // Sized once and never grown, so the lists keep their addresses while they play.
    std::vector<TSoundList> live(6);
    TSound single;
    Uint32 start = SDL_GetTicks();
    int rounds = 0;
    // Goes on until both 1500 ms and 200 rounds are reached, so a slow sanitizer build still gets
    // enough rounds.
    while (SDL_GetTicks() - start < 1500 || rounds < 200) {
        ++rounds;
        TSoundList& l = live[rng() % live.size()];
        switch (rng() % 6) {
        case 0:
        case 1: {
            std::vector<int32_t> ks;
            // One to six clips out of 9..11, which last 3, 7 and 15 ms, so channels finish all the
            // time. The list is loaded over whatever it held, even if that is playing.
            for (int i = 1 + static_cast<int>(rng() % 6); i > 0; --i) ks.push_back(9 + static_cast<int32_t>(rng() % 3));
            std::vector<uint16_t> ids(ks.size(), 1);
            LoadSoundList(&l, archive, ids.data(), ks.data(), static_cast<int32_t>(ks.size()));
            PlaySequence(&l);
            break;
        }
        case 2:
            // The list may also be one never loaded or already freed, so an empty sequence must be
            // accepted.
            PlaySequence(&l);   // replay, maybe while it plays
            break;
        case 3:
            FreeSoundList(&l);
            break;
        case 4:
            // Half of these rounds stop everything, the others one sound of the list; the check of
            // the count keeps the remainder from dividing by zero.
            if (rng() % 2)
                StopAllSounds();
            else if (l.count > 0)
                StopSound(l.sounds[rng() % l.count]);
            break;
        case 5:
            // The same sound object is loaded again each time, perhaps while it still plays, and
            // moves between channels 1 and 2.
            LoadSound(&single, archive, 1, 9 + static_cast<int32_t>(rng() % 3));
            single.channel = 1 + static_cast<int32_t>(rng() % 2);
            PlaySound(&single);
            break;
        }
        // The answer does not matter here; the call is made so that the query also runs against
        // the mixer thread.
        IsSoundPlaying();
        // A pause of 0 to 2 ms in about a quarter of the rounds shifts the point at which the
        // mixer thread cuts in.
        if (rng() % 4 == 0) SDL_Delay(rng() % 3);
    }
    // Everything that is left plays out by itself.
    EXPECT_TRUE(WaitFor([] { return !IsSoundPlaying(); }));
    // These sounds are not in the fixture's containers, so they have to be freed here, before the
    // lists go out of scope.
    for (auto& l : live) FreeSoundList(&l);
    FreeSound(&single);
    EXPECT_FALSE(IsSoundPlaying());
}

}  // namespace

namespace {

// The mixer asked for at start opens at the first sound or piece of music,
// or when the shell brings it up; a request that fails is reported every
// time it is asked about, and the layer stays silent without failing.
TEST_F(AudioTest, ARequestedMixerOpensWhenFirstNeeded) {
    SDL_AudioSpec spec = MixerSpec();
    RequestAudio(&spec);
    EXPECT_FALSE(IsAudioOpen());
    // Loading opens the mixer before the clip is made ready, which is why the clip has a chunk at
    // once.
    TSound* s = Load(0);
    EXPECT_TRUE(IsAudioOpen());
    EXPECT_NE(s->chunk, nullptr);
    EXPECT_TRUE(OpenRequestedAudio());
    CloseAudio();

    RequestAudio(&spec);
    // Even a piece that cannot be loaded brings the mixer up, since it is opened before the file
    // is tried.
    EXPECT_FALSE(LoadMusic("no/such/Music1.ogg"));
    EXPECT_TRUE(IsAudioOpen());
    CloseAudio();

    // Closing also drops the request, so there is nothing to open, and that counts as success.
    EXPECT_TRUE(OpenRequestedAudio());   // nothing asked for
    EXPECT_FALSE(IsAudioOpen());
}

TEST_F(AudioTest, AFailedRequestIsReportedAndTheLayerRunsSilent) {
    // SDL picks its driver when the subsystem starts, so it is shut down here to make the next
    // start read the changed variable.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const char* old = getenv("SDL_AUDIODRIVER");
    // Copied, because changing the environment can invalidate the text that getenv returned.
    std::string kept = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SDL_AudioSpec spec = MixerSpec();
    RequestAudio(&spec);
    TSound* s = Load(7);
    EXPECT_FALSE(IsAudioOpen());
    EXPECT_EQ(s->chunk, nullptr);
    // The length is known without a mixer, so the sound can still be timed on the game clock.
    EXPECT_EQ(SoundDuration(s), 100u);
    // Overwrites SDL's message, so the check below proves that the failed request puts its own
    // reason back.
    SDL_SetError("something else");
    EXPECT_FALSE(OpenRequestedAudio());
    EXPECT_STRNE(SDL_GetError(), "something else");
    EXPECT_FALSE(OpenRequestedAudio());   // not tried again
    // The environment belongs to the whole process, so later tests need the old driver setting
    // back.
    if (old) setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
