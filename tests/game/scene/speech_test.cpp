/*
 * Checks spoken exercises at two levels. The chain tests need no sound: they compare the (group,
 * clip) pairs built for an exercise, a solved equation or signed numbers with a written-out list.
 * The player tests run such chains over a test archive whose samples carry each clip's own code,
 * and a recorder reads back which clips were heard and in what order. Settings, open archive and
 * sound base are shared state, so the fixture prepares them for each test and puts the user
 * settings back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/scene/speech.h"
#include "platform/audio.h"
#include "platform/joinfile.h"
#include "platform/soundfixture.h"
#include "screens/profile.h"

using namespace soundtest;

namespace {

using Chain = std::vector<SoundClip>;

std::string Show(const Chain& c) {
    std::ostringstream o;
    for (const SoundClip& s : c) o << "(" << s.group << "," << s.clip << ")";
    return o.str();
}

// The five numbers go to ExerciseChain in this order; base selects the voice's groups, 10 or 20.
struct ExerciseCase {
    const char* what;
    int type, a, b, c, base;
    Chain expected;
};

TEST(SpeechChains, EveryPhraseIsTheListedChainOfClips) {
    // A single jump has its own clip: 7 + 1 says (11,5) where 5 + 3 says (12,3), (11,6). A
    // negative start puts (13,6) before the absolute value. Types 0 to 4 follow base, while the
    // later phrases keep their groups, so phrase 5 gives the same chain for base 10 and 20.
    // Unknown types give an empty chain.
    const ExerciseCase cases[] = {
        {"addition 5 + 3", 0, 5, 3, 8, 10, {{11, 3}, {12, 5}, {11, 4}, {12, 3}, {11, 6}, {11, 11}, {11, 15}}},
        {"addition of one jump", 0, 7, 1, 8, 10, {{11, 3}, {12, 7}, {11, 4}, {11, 5}, {11, 11}, {11, 15}}},
        {"subtraction -3 - 2", 1, -3, 2, -5, 10,
         {{11, 3}, {13, 6}, {12, 3}, {11, 4}, {12, 2}, {11, 6}, {11, 13}, {11, 15}}},
        {"subtraction from -100", 1, -100, 100, -200, 10,
         {{11, 3}, {13, 6}, {12, 100}, {11, 4}, {12, 100}, {11, 6}, {11, 13}, {11, 15}}},
        {"multiplication 1 x 1", 2, 1, 1, 1, 10, {{11, 7}, {11, 9}, {11, 12}, {11, 15}}},
        {"multiplication 4 x 3", 2, 4, 3, 12, 10,
         {{11, 21}, {12, 3}, {11, 8}, {12, 4}, {11, 10}, {11, 12}, {11, 15}}},
        {"multiplication one jump of 4", 2, 4, 1, 4, 10, {{11, 7}, {12, 4}, {11, 10}, {11, 12}, {11, 15}}},
        {"multiplication 3 jumps of 1", 2, 1, 3, 3, 10, {{11, 21}, {12, 3}, {11, 8}, {11, 9}, {11, 12}, {11, 15}}},
        {"exact division 12 : 3", 3, 12, 3, 4, 10, {{11, 2}, {12, 12}, {11, 16}, {12, 3}, {11, 17}}},
        {"division 17 : 5 with remainder", 4, 17, 5, 3, 10,
         {{11, 1}, {12, 17}, {11, 16}, {12, 5}, {11, 17}, {11, 14}}},
        {"third animal's addition", 0, 5, 3, 8, 20, {{21, 3}, {22, 5}, {21, 4}, {22, 3}, {21, 6}, {21, 11}, {21, 15}}},
        {"third animal's negative start", 1, -3, 2, -5, 20,
         {{21, 3}, {23, 6}, {22, 3}, {21, 4}, {22, 2}, {21, 6}, {21, 13}, {21, 15}}},
        {"phrase 5", 5, 4, 3, 12, 10, {{30, 23}, {12, 3}, {30, 24}, {12, 4}, {30, 25}, {12, 12}, {30, 27}}},
        {"phrase 5 of the third animal", 5, 4, 3, 12, 20,
         {{30, 23}, {12, 3}, {30, 24}, {12, 4}, {30, 25}, {12, 12}, {30, 27}}},
        {"phrase 6", 6, 3, 4, 12, 10, {{30, 30}, {12, 3}, {30, 31}, {12, 4}, {30, 32}, {14, 12}}},
        {"phrase 6 to a negative target", 6, 3, 4, -2, 10,
         {{30, 30}, {12, 3}, {30, 31}, {12, 4}, {30, 32}, {13, 6}, {14, 2}}},
        {"phrase 7", 7, 4, 3, 0, 10, {{30, 23}, {12, 4}, {30, 24}, {12, 3}, {30, 26}, {14, 0}}},
        {"phrase 8 up", 8, 10, 6, 0, 10, {{30, 5}, {12, 10}, {30, 6}}},
        {"phrase 8 down", 8, 0, 7, 0, 10, {{30, 5}, {12, 0}, {30, 7}}},
        {"phrase 8 signed clip", 8, 10, -6, 0, 10, {{30, 5}, {12, 10}, {31, 6}, {30, 6}}},
        {"phrase 9", 9, 11, 20, 0, 10, {{30, 19}, {30, 11}, {30, 20}, {14, 20}}},
        {"phrase 9 signed clip", 9, -12, 10, 0, 10, {{30, 19}, {31, 6}, {30, 12}, {30, 20}, {14, 10}}},
        {"phrase 10", 10, 10, 11, 0, 10, {{30, 8}, {30, 9}, {12, 10}, {30, 10}, {30, 11}, {30, 14}}},
        {"phrase 10 signed clip", 10, 0, -12, 0, 10, {{30, 8}, {30, 9}, {12, 0}, {30, 10}, {31, 6}, {30, 12}, {30, 14}}},
        {"phrase 11", 11, 7, 0, 0, 10, {{30, 18}, {14, 7}}},
        {"phrase 11 to a negative number", 11, -7, 0, 0, 20, {{30, 18}, {13, 6}, {14, 7}}},
        {"unknown type 12", 12, 1, 2, 3, 10, {}},
        {"unknown type -1", -1, 1, 2, 3, 10, {}},
    };
    for (const ExerciseCase& c : cases) {
        Chain got = ExerciseChain(c.type, c.a, c.b, c.c, c.base).clips;
        EXPECT_EQ(got, c.expected) << c.what << ": got " << Show(got) << " expected " << Show(c.expected);
    }
}

struct SolvedCase {
    const char* what;
    int op, a, b, c, base;
    Chain expected;
};

TEST(SpeechChains, SolvedExercisesReadTheWholeEquation) {
    // Numbers come from base + 2, signs from base + 3 and the closing number from base + 4.
    // Operation 4 shares the sign of 3 and adds the remainder, 17 - 5 * 3 = 2; the quotient is
    // then no longer last and comes from group 12. With divisor 0 there is no remainder to take,
    // so the chain ends at the quotient.
    const SolvedCase cases[] = {
        {"17 : 5 = 3 remainder 2", 4, 17, 5, 3, 10,
         {{12, 17}, {13, 3}, {12, 5}, {13, 4}, {12, 3}, {13, 5}, {14, 2}}},
        {"-3 - 2 = -5", 1, -3, 2, -5, 10, {{13, 6}, {12, 3}, {13, 1}, {12, 2}, {13, 4}, {13, 6}, {14, 5}}},
        {"5 + 3 = 8", 0, 5, 3, 8, 10, {{12, 5}, {13, 0}, {12, 3}, {13, 4}, {14, 8}}},
        {"4 x 3 = 12, third animal", 2, 4, 3, 12, 20, {{22, 4}, {23, 2}, {22, 3}, {23, 4}, {24, 12}}},
        {"12 : 3 = 4", 3, 12, 3, 4, 10, {{12, 12}, {13, 3}, {12, 3}, {13, 4}, {14, 4}}},
        {"division by zero has no remainder", 4, 5, 0, 0, 10, {{12, 5}, {13, 3}, {12, 0}, {13, 4}, {14, 0}}},
        {"unknown operation", 5, 1, 1, 1, 10, {}},
    };
    for (const SolvedCase& c : cases) {
        Chain got = SolvedChain(c.op, c.a, c.b, c.c, c.base).clips;
        EXPECT_EQ(got, c.expected) << c.what << ": got " << Show(got) << " expected " << Show(c.expected);
    }
}

TEST(SpeechChains, SignedValuesNeverOverflow) {
    TSoundChain ch;
    // The absolute value of INT_MIN does not fit in an int, so INT_MAX is used. The sign clip sits
    // one group above the number's group, 12 to 13; AddSignedLast also moves the number itself two
    // groups up, 22 to 24.
    ch.AddSigned(12, INT_MIN).AddSigned(30, -7).Add(2, 1).AddSignedLast(22, INT_MIN);
    EXPECT_EQ(ch.clips, (Chain{{13, 6}, {12, INT_MAX}, {31, 6}, {30, 7}, {2, 1}, {23, 6}, {24, INT_MAX}}));
    EXPECT_EQ(SoundBaseFor(1), 10);
    EXPECT_EQ(SoundBaseFor(2), 10);
    EXPECT_EQ(SoundBaseFor(3), 20);
}

// The players on the dummy audio driver, over an archive in which clip
// (g, k) is 10 ms of the sample value g * 1000 + k; so what the mixer puts
// out names the clips played. Clip (11, 1), the opening of a division with
// remainder, lasts 2 s, so that a chain starting with it is surely still
// playing when a test interrupts it.
int16_t Code(int g, int k) { return static_cast<int16_t>(g * 1000 + k); }

// A code must fit in 16 bits: the highest group in the archive, 31, reaches 31006, below the limit
// of 32767.
std::vector<int16_t> Codes(const Chain& c) {
    std::vector<int16_t> v;
    for (const SoundClip& s : c) v.push_back(Code(s.group, s.clip));
    return v;
}

class SpeechPlayers : public ::testing::Test {
protected:
    // The archive is written once for the whole suite, as the tests only read it.
    static void SetUpTestSuite() {
        path_ = new std::string(TempPath("wave.bin"));
        // Each pair is a group and its number of clips, counted from 0, so {12, 201} offers clips
        // 0 to 200.
        const int sizes[][2] = {{2, 2}, {10, 4}, {11, 21}, {12, 201}, {13, 7}, {14, 201},
                                {20, 4}, {21, 21}, {22, 201}, {23, 7}, {24, 201}, {30, 41}, {31, 7}};
        std::vector<JoinEntry> e;
        for (const auto& s : sizes)
            for (int k = 0; k < s[1]; ++k)
                e.push_back(Entry(static_cast<uint16_t>(s[0]), static_cast<uint16_t>(k),
                                  MakeWav(SamplesForMs(s[0] == 11 && k == 1 ? 2000 : 10), Code(s[0], k))));
        std::string error;
        ASSERT_TRUE(WriteArchive(*path_, e, &error)) << error;
    }
    static void TearDownTestSuite() {
        std::remove(path_->c_str());
        delete path_;
    }
    // The user settings must be saved before Settings overwrites them.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        SDL_AudioSpec spec = MixerSpec();
        ASSERT_GE(OpenAudio(&spec), 0) << SDL_GetError();
        recorder.Attach();
        saved = currentSettings;
        Settings(1, 1, 1);
    }
    // The archive is closed while recorder and mixer still exist, and the audio subsystem goes
    // last.
    void TearDown() override {
        CloseSoundArchive();
        recorder.Detach();
        CloseAudio();
        currentSettings = saved;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The archive is opened again after the change, so that soundBase follows the new character.
    void Settings(int speech, int effects, int character) {
        currentSettings.speechOn = static_cast<uint8_t>(speech);
        currentSettings.effectsOn = static_cast<uint8_t>(effects);
        currentSettings.musicOn = 1;
        currentSettings.character = character;
        OpenSoundArchive(path_->c_str());
    }
    // Until nothing is heard any more (a silent sound may end on the game
    // clock before the mixer has even started an audible one).
    void WaitSilent() { ASSERT_TRUE(WaitFor([] { return !SoundBusy() && Mix_Playing(-1) == 0; })); }

    static std::string* path_;
    UserSettings saved;
    Recorder recorder;
};
std::string* SpeechPlayers::path_ = nullptr;

// The expected codes come from the chain functions themselves, with base 10 for character 1, so
// this checks the playing alone: the clips are heard once and in order.
TEST_F(SpeechPlayers, AnExerciseIsReadClipAfterClip) {
    SayExercise(1, -3, 2, -5);
    EXPECT_TRUE(SoundBusy());
    WaitSilent();
    EXPECT_EQ(recorder.Values(), Codes(ExerciseChain(1, -3, 2, -5, 10).clips));
    recorder.Clear();
    SaySolved(4, 17, 5, 3);
    WaitSilent();
    EXPECT_EQ(recorder.Values(), Codes(SolvedChain(4, 17, 5, 3, 10).clips));
}

TEST_F(SpeechPlayers, ANewExerciseStopsTheChainStillPlaying) {
    SayExercise(4, 17, 5, 3);
    // Waiting for a first recorded run makes sure that the old chain is already sounding when the
    // next exercise cuts it.
    ASSERT_TRUE(WaitFor([&] { return !recorder.Runs().empty(); }));
    SayExercise(0, 5, 3, 8);
    WaitSilent();
    // The old chain was cut in its first clip; then the new one whole.
    std::vector<int16_t> expected = Codes(ExerciseChain(0, 5, 3, 8, 10).clips);
    expected.insert(expected.begin(), Code(11, 1));
    EXPECT_EQ(recorder.Values(), expected);
}

TEST_F(SpeechPlayers, EffectsAndVoiceFollowTheirOwnSwitches) {
    struct Case {
        int speech, effects;
    } cases[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (const Case& c : cases) {
        Settings(c.speech, c.effects, 1);
        recorder.Clear();
        PlayEffect(10, kEffectJump);
        // The number must wait for silence, so that effect and voice are recorded one after the
        // other.
        WaitSilent();
        SayNumber(7);
        WaitSilent();
        std::vector<int16_t> expected;
        if (c.effects) expected.push_back(Code(10, 0));
        if (c.speech) expected.push_back(Code(14, 7));   // said alone: falling
        EXPECT_EQ(recorder.Values(), expected) << "speech " << c.speech << " effects " << c.effects;
        EXPECT_EQ(SoundsEnabled(), c.speech != 0) << "the switch is back on the voice's value";
    }
}

// SayNumber adds the animal's base, so 7 comes from group 24, while SayClip takes its group as
// given.
TEST_F(SpeechPlayers, TheThirdAnimalSpeaksFromItsOwnGroups) {
    Settings(1, 1, 3);
    EXPECT_EQ(soundBase, 20);
    SayNumber(7);
    WaitSilent();
    SayClip(kSoundGroupHelpSteps, 19);
    WaitSilent();
    EXPECT_EQ(recorder.Values(), (std::vector<int16_t>{Code(24, 7), Code(11, 19)}));
}

TEST_F(SpeechPlayers, ImpossibleAddressesAndStoppingAreHarmless) {
    // Addresses that lead to no clip are passed over and the chain goes on, so of five entries
    // only (12,3) is heard. The single calls after it add no sound.
    SaySequence(TSoundChain().Add(-1, 0).Add(70000, 1).Add(12, -4).Add(12, 999).Add(12, 3));
    SayClip(12, 999);
    SayNumber(-1);
    PlayEffect(-5, 0);
    WaitSilent();
    EXPECT_EQ(recorder.Values(), (std::vector<int16_t>{Code(12, 3)}));
    SayExercise(0, 5, 3, 8);
    // Stopping takes effect at once, without waiting for the clip to end, and releasing is allowed
    // when nothing plays.
    StopSounds();
    EXPECT_FALSE(SoundBusy());
    ReleaseSounds();
    EXPECT_FALSE(SoundBusy());
}

TEST(SpeechArchive, AMissingArchiveIsFatal) {
    // EXPECT_EXIT runs the call in a child process, so its exit does not end the test program. The
    // text is a regular expression: blank, blank, star accepts one or more spaces before the path.
    EXPECT_EXIT(OpenSoundArchive("no/such/folder/wave.bin"), ::testing::ExitedWithCode(1),
                "Can't load resources:  *no/such/folder/wave.bin");
}

}  // namespace
