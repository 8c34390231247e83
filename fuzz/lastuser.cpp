// The last-user file, and the settings record it brings in driving the
// exercise generator: any record must give a sound exercise.
#include <cstdlib>
#include <cstring>

#include "fuzzsupport.h"
#include "game/model/exercise.h"
#include "game/model/usersettings.h"
#include "screens/lastuser.h"

namespace {

// Both kinds of division reach the default case, where a is the dividend, b the divisor and c the
// quotient. For 17, 5 and 3 the remainder is 17 - 3 * 5 = 2, which lies in 0..4, and targetNumber
// must equal 17 % 5 = 2. At level 1 only the range of the operation is checked.
void CheckExercise(const UserSettings& s, const Placement& p, const TExercise& x) {
    FUZZ_CHECK(x.operation >= OpAdd && x.operation <= OpDivRem);
    if (s.level == 1) return;
    switch (x.operation) {
    case OpAdd:
        FUZZ_CHECK(x.b >= 1 && x.c == x.a + x.b);
        break;
    case OpSub:
        FUZZ_CHECK(x.b >= 1 && x.c == x.a - x.b);
        break;
    case OpMul:
        FUZZ_CHECK(x.a >= 1 && x.a <= 10 && x.b >= 1 && x.b <= 10 && x.c == x.a * x.b);
        break;
    default:
        FUZZ_CHECK(x.b >= 1 && x.b <= 10 && x.c >= 1 && x.c <= 10);
        FUZZ_CHECK(x.a - x.c * x.b >= 0 && x.a - x.c * x.b < x.b);
        if (x.operation == OpDiv) FUZZ_CHECK(x.a == x.c * x.b);
        FUZZ_CHECK(p.targetNumber == x.a % x.b);
        break;
    }
    FUZZ_CHECK(memchr(x.line, 0, sizeof x.line) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMemoryFile file;
    file.Set(data, size);
    char name[24];
    // With no zero in the buffer beforehand, the terminator looked for below can only come from
    // the load.
    memset(name, 'x', sizeof name);
    UserSettings settings = defaultSettings;
    LoadLastUserFrom(file.Path(), name, &settings, sizeof settings);
    FUZZ_CHECK(memchr(name, 0, 21) != nullptr);   // at most 20 characters

    // Seeding with the input's size makes rand() repeat the same sequence whenever the same input
    // is run again.
    srand(size);
    Placement placement;
    TExercise exercise;
    for (int round = 0; round < 4; ++round) {
        PlaceExercise(settings, placement, exercise, round == 2);   // the third plays the second again
        CheckExercise(settings, placement, exercise);
    }
    return 0;
}
