#include <gtest/gtest.h>
#include "game/scene/animtables.h"

namespace {

struct SizeCase {
    AnimSequence seq;
    const char* name;
    int count[3];   // characters 1, 2, 3
};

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
                    int n = -1;
                    const TAnimStep* s = GetAnimSteps(ch, d, r, c.seq, &n);
                    ASSERT_EQ(n, c.count[ch - 1]);
                    ASSERT_EQ(s == nullptr, n == 0);
                    for (int i = 0; i < n; i++) {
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

void ExpectSteps(int ch, int d, int r, AnimSequence seq, std::initializer_list<TAnimStep> want) {
    int n = 0;
    const TAnimStep* s = GetAnimSteps(ch, d, r, seq, &n);
    ASSERT_EQ(n, int(want.size()));
    int i = 0;
    for (const TAnimStep& w : want) {
        EXPECT_EQ(s[i].picture, w.picture) << "step " << i;
        EXPECT_EQ(s[i].dx, w.dx) << "step " << i;
        EXPECT_EQ(s[i].dy, w.dy) << "step " << i;
        i++;
    }
}

TEST(AnimTables, KangarooFacingLeftAt640) {
    ExpectSteps(1, 0, 1, AnimSequence::Success,
                {{22, -12, 5}, {23, -6, -19}, {24, -70, -109}, {23, 70, 109}, {22, 6, 19}, {0, 12, -5},
                 {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    ExpectSteps(1, 0, 1, AnimSequence::Mistake1, {{12, 3, -60}, {13, 0, 17}});
    ExpectSteps(1, 0, 1, AnimSequence::Mistake2, {{15, -9, 6}, {16, 11, 0}, {14, -2, -6}});
}

TEST(AnimTables, CrouchOfCharacterTwoFacingLeftAt640) {
    ExpectSteps(2, 0, 1, AnimSequence::Crouch, {{0, 0, 0}, {1, -1, 2}, {2, -30, -7}});
}

TEST(AnimTables, KangarooShiftBeforeTheSecondMistakePart) {
    const int want[2][3][2] = {{{-5, -4}, {-7, -5}, {-9, -6}}, {{0, -4}, {0, -5}, {0, -6}}};
    for (int d = 0; d <= 1; d++)
        for (int r = 1; r <= 3; r++) {
            int n = 0;
            const TAnimStep* s = GetAnimSteps(1, d, r, AnimSequence::Shift, &n);
            ASSERT_EQ(n, 1);
            EXPECT_EQ(s[0].dx, want[d][r - 1][0]) << "direction " << d << " resolution " << r;
            EXPECT_EQ(s[0].dy, want[d][r - 1][1]) << "direction " << d << " resolution " << r;
        }
}

TEST(AnimTables, OutOfRangeArgumentsGiveNoTable) {
    const int bad[][3] = {{0, 0, 1}, {4, 0, 1}, {1, 2, 1}, {1, -1, 1}, {1, 0, 0}, {1, 0, 4}};
    for (const auto& b : bad) {
        int n = 7;
        EXPECT_EQ(GetAnimSteps(b[0], b[1], b[2], AnimSequence::Success, &n), nullptr)
            << b[0] << " " << b[1] << " " << b[2];
        EXPECT_EQ(n, 0);
    }
    EXPECT_NE(GetAnimSteps(1, 0, 1, AnimSequence::Success, nullptr), nullptr);
}

}  // namespace
