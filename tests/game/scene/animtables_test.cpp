/*
 * Tests the step tables of the animals' animations, which GetAnimSteps hands out by character,
 * direction, resolution and sequence together with a step count. One group of tests walks through
 * the combinations and checks sizes, picture numbers and sums of moves, with kSizes as the
 * expected counts. Another adds the moves up with Follow to see where a sequence takes the animal.
 * The last ones compare the tables with the rows of the artwork's step file, when a source folder
 * is given, and try arguments outside the ranges. The tests share no changing state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/scene/animtables.h"

namespace {

struct SizeCase {
    AnimSequence seq;
    const char* name;
    int count[3];   // characters 1, 2, 3
};

// Zero stands for a missing table: character 1 has no crouch, and only character 1 has a shift. A
// change in the number of steps has to be made here too, as the artwork test adds these counts up.
const SizeCase kSizes[] = {
    {AnimSequence::Crouch, "crouch", {0, 3, 3}},
    {AnimSequence::Success, "success", {10, 9, 9}},
    {AnimSequence::Mistake1, "mistake1", {2, 3, 3}},
    {AnimSequence::Mistake2, "mistake2", {3, 2, 2}},
    {AnimSequence::Shift, "shift", {1, 0, 0}},
};

const int kStrip[3] = {28, 42, 42};


TEST(AnimTables, EveryTableHasItsSizeAndPicturesOfItsStrip) {
    for (const SizeCase& c : kSizes)
        for (int ch = 1; ch <= 3; ch++)
            for (int d = 0; d <= 1; d++)
                for (int r = 1; r <= 3; r++) {
                    SCOPED_TRACE(testing::Message() << c.name << " character " << ch << " direction " << d
                                                    << " resolution " << r);
                    // Starts at -1 so that a call that leaves the count alone fails even where 0
                    // steps are expected.
                    int n = -1;
                    const TAnimStep* s = GetAnimSteps(ch, d, r, c.seq, &n);
                    ASSERT_EQ(n, c.count[ch - 1]);
                    ASSERT_EQ(s == nullptr, n == 0);
                    for (int i = 0; i < n; i++) {
                        // A shift step has no picture of its own, just a move, and marks that with
                        // -1. Used as an index into the strip it would be out of range.
                        if (c.seq == AnimSequence::Shift)
                            EXPECT_EQ(s[i].picture, -1);
                        else
                            EXPECT_TRUE(s[i].picture >= 0 && s[i].picture < kStrip[ch - 1]) << "step " << i;
                    }
                }
}

// The repeated sequences must come back to where they started, or the
// animal would creep away from its number a little more on every round.
TEST(AnimTables, RepeatedSequencesCloseTheirLoop) {
    for (AnimSequence seq : {AnimSequence::Success, AnimSequence::Mistake2})
        for (int ch = 1; ch <= 3; ch++)
            for (int d = 0; d <= 1; d++)
                for (int r = 1; r <= 3; r++) {
                    int n = 0;
                    const TAnimStep* s = GetAnimSteps(ch, d, r, seq, &n);
                    int sx = 0, sy = 0;
                    for (int i = 0; i < n; i++) {
                        sx += s[i].dx;
                        sy += s[i].dy;
                    }
                    EXPECT_EQ(sx, 0) << "sequence " << int(seq) << " character " << ch << " dir " << d << " res " << r;
                    EXPECT_EQ(sy, 0) << "sequence " << int(seq) << " character " << ch << " dir " << d << " res " << r;
                }
}

// Direction 1 follows direction 0 in the strip, so d times this number is the standing picture of
// direction d: 0 or 6 for character 1, 0 or 8 for the others.
int PicturesPerDirection(int ch) { return ch == 1 ? 6 : 8; }

// Where a sequence takes the animal, step by step, from where it stood.
struct Path {
    int lowestDy = 0, endDx = 0, endDy = 0;
    int lastPicture = -1;
};

Path Follow(int ch, int d, int r, AnimSequence seq) {
    Path p;
    int n = 0;
    const TAnimStep* s = GetAnimSteps(ch, d, r, seq, &n);
    for (int i = 0; i < n; i++) {
        p.endDx += s[i].dx;
        p.endDy += s[i].dy;
        // y grows downwards, so a rise is negative and the minimum is the top of the path. Moves
        // of -30, -20 and 50 give heights of -30, -50 and 0, so lowestDy ends at -50.
        p.lowestDy = std::min(p.lowestDy, p.endDy);
        p.lastPicture = s[i].picture;
    }
    return p;
}

// The crouch leads into the jump: it starts standing and ends on the
// take-off picture the jump goes on from, of the direction shown.
TEST(AnimTables, TheCrouchEndsOnTheTakeOffPicture) {
    for (int ch = 2; ch <= 3; ch++)
        for (int d = 0; d <= 1; d++)
            for (int r = 1; r <= 3; r++) {
                SCOPED_TRACE(testing::Message() << "character " << ch << " direction " << d << " resolution " << r);
                int n = 0;
                const TAnimStep* s = GetAnimSteps(ch, d, r, AnimSequence::Crouch, &n);
                ASSERT_GT(n, 0);
                int first = d * PicturesPerDirection(ch);
                EXPECT_EQ(s[0].picture, first);
                EXPECT_EQ(s[n - 1].picture, first + 2);
            }
}

// The success leap goes well up, higher on a larger screen, and comes
// down on the standing picture of the direction shown.
TEST(AnimTables, TheSuccessLeapRisesAndEndsStanding) {
    for (int ch = 1; ch <= 3; ch++)
        for (int d = 0; d <= 1; d++) {
            // Slot 0 stays unused so that the resolution can be the index.
            int apex[4] = {};
            for (int r = 1; r <= 3; r++) {
                SCOPED_TRACE(testing::Message() << "character " << ch << " direction " << d << " resolution " << r);
                Path p = Follow(ch, d, r, AnimSequence::Success);
                apex[r] = -p.lowestDy;
                EXPECT_GT(apex[r], 40);
                EXPECT_EQ(p.lastPicture, d * PicturesPerDirection(ch));
            }
            EXPECT_LT(apex[1], apex[2]) << "character " << ch << " direction " << d;
            EXPECT_LT(apex[2], apex[3]) << "character " << ch << " direction " << d;
        }
}

// The kangaroo's move between its two mistake parts lifts it (more on a
// larger screen) and never carries it the way it does not face.
TEST(AnimTables, TheKangaroosShiftLiftsItTheWayItFaces) {
    for (int d = 0; d <= 1; d++) {
        int lift[4] = {};
        for (int r = 1; r <= 3; r++) {
            int n = 0;
            const TAnimStep* s = GetAnimSteps(1, d, r, AnimSequence::Shift, &n);
            ASSERT_EQ(n, 1);
            lift[r] = -s[0].dy;
            EXPECT_GT(lift[r], 0) << "direction " << d << " resolution " << r;
            // Direction 0 faces left, so dx may be zero or negative there and zero or positive in
            // direction 1.
            EXPECT_TRUE(d == 0 ? s[0].dx <= 0 : s[0].dx >= 0) << "direction " << d << " resolution " << r;
        }
        EXPECT_LT(lift[1], lift[3]) << "direction " << d;
    }
}

// Every row of the artwork's step file is in the program, in its place.
TEST(AnimTables, EveryRowOfTheArtworkIsCompiledIn) {
    const char* dir = getenv("DORVA_SOURCE_DIR");
    if (!dir) GTEST_SKIP() << "no source folder";
    std::ifstream in(std::string(dir) + "/data/art/animals/steps.tsv");
    ASSERT_TRUE(in.good());
    const std::map<std::string, AnimSequence> names = {{"crouch", AnimSequence::Crouch},
                                                       {"success", AnimSequence::Success},
                                                       {"mistake1", AnimSequence::Mistake1},
                                                       {"mistake2", AnimSequence::Mistake2},
                                                       {"shift", AnimSequence::Shift}};
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("character", 0) == 0) continue;
        std::istringstream f(line);
        int ch, d, r, step, picture, dx, dy;
        std::string seq;
        ASSERT_TRUE(f >> ch >> d >> r >> seq >> step >> picture >> dx >> dy) << line;
        // Checked before names.at below, which would throw on an unknown name.
        ASSERT_EQ(names.count(seq), 1u) << line;
        int n = 0;
        const TAnimStep* s = GetAnimSteps(ch, d, r, names.at(seq), &n);
        ASSERT_LT(step, n) << line;
        EXPECT_EQ(s[step].picture, picture) << line;
        EXPECT_EQ(s[step].dx, dx) << line;
        EXPECT_EQ(s[step].dy, dy) << line;
        ++rows;
    }
    // Each count holds for 2 directions and 3 resolutions. The counts add up to 16 for character 1
    // and 17 for each of the others, so 50 x 6 = 300 rows are expected. The loop above follows the
    // file and would not notice a compiled step that has no row; this total does.
    int compiled = 0;
    for (const auto& c : kSizes)
        for (int ch = 1; ch <= 3; ch++) compiled += 2 * 3 * c.count[ch - 1];
    EXPECT_EQ(rows, compiled) << "a row of the file for every step";
}

TEST(AnimTables, OutOfRangeArgumentsGiveNoTable) {
    const int bad[][3] = {{0, 0, 1}, {4, 0, 1}, {1, 2, 1}, {1, -1, 1}, {1, 0, 0}, {1, 0, 4}};
    for (const auto& b : bad) {
        // Starts at 7 to show that the count is set to 0 even when there is no table.
        int n = 7;
        EXPECT_EQ(GetAnimSteps(b[0], b[1], b[2], AnimSequence::Success, &n), nullptr)
            << b[0] << " " << b[1] << " " << b[2];
        EXPECT_EQ(n, 0);
    }
    EXPECT_NE(GetAnimSteps(1, 0, 1, AnimSequence::Success, nullptr), nullptr);
}

}  // namespace
