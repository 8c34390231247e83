/*
 * Draws an exercise from the pupil's settings, writes its log line and instruction, and works out
 * where it lies on the number line. PlaceExercise calls GenerateExercise unless the current
 * exercise is played again, then derives start, jump, target and visible stretch from its numbers.
 * The instruction templates sit in one table shared by all callers, so they must be loaded before
 * an exercise is drawn; otherwise its text stays empty.
 */
#include "game/model/exercise.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/datafile.h"
#include "base/dstring.h"
#include "base/element.h"
#include "game/model/activitylog.h"
#include "game/model/usersettings.h"
#include "platform/language.h"

const char operationSigns[6] = "+-x:";

namespace {

const char* const lineFormats[5] = {"%d + %d = %d", "%d - %d = %d", "%d x %d = %d", "%d : %d = %d",
                                    "%d : %d = %d"};

TStringList* templates[5] = {};

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// The g-th admissible pair (1-based, row-major) of the 10 x 10 table.
void PickPair(const uint8_t* flags, bool flagByRow, int maxProduct, int& row, int& col) {
    bool allowed[10][10];
    int n = 0;
    for (int pass = 0; pass < 2 && n == 0; ++pass) {
        // Second pass only for a record with no flag set: every flag counts.
        for (int i = 1; i <= 10; ++i)
            for (int k = 1; k <= 10; ++k) {
                // The second pass also runs when flags are set but no product fits, as with table
                // 10 alone and a limit of 5. With a limit of at least 1 the pair 1, 1 then fits,
                // so n ends above zero.
                bool flag = pass == 1 || flags[(flagByRow ? i : k) - 1];
                allowed[i - 1][k - 1] = flag && i * k <= maxProduct;
                n += allowed[i - 1][k - 1];
            }
    }
    int g = RandomRange(1, n);
    row = col = 1;
    for (int i = 1; i <= 10; ++i)
        for (int k = 1; k <= 10; ++k)
            if (allowed[i - 1][k - 1] && --g == 0) {
                row = i;
                col = k;
                return;
            }
}

const char* const kExerciseFile = "ESERCIZI.TXT";

}  // namespace

void LoadExerciseTexts(const char* path, const char* fallbackPath) {
    ReleaseExerciseTexts();
    TStringList lines, fallback;
    lines.LoadLines(path);
    if (fallbackPath) fallback.LoadLines(fallbackPath);
    for (int k = 0; k < 5; ++k) {
        templates[k] = new TStringList;
        if (k < lines.count && *lines.StringAt(k))
            templates[k]->Append(new dstring(lines.StringAt(k)));
        else if (k < fallback.count && *fallback.StringAt(k))
            templates[k]->Append(new dstring(fallback.StringAt(k)));
    }
}

void LoadLocalExerciseTexts() {
    std::string own = LocalFile(kExerciseFile);
    // When the language in use yields the plain file name, the fallback would be the same file, so
    // none is given.
    LoadExerciseTexts(own.c_str(), own == kExerciseFile ? nullptr : kExerciseFile);
}

void ReleaseExerciseTexts() {
    for (TStringList*& t : templates) {
        delete t;
        t = nullptr;
    }
}

const char* ExerciseTemplate(int operation) {
    if (operation < 0 || operation > 4 || !templates[operation] || templates[operation]->count == 0) return "";
    return templates[operation]->StringAt(0);
}

void GenerateExercise(const UserSettings& s, TExercise& exercise, TDataFile* journal) {
    int op = OpAdd;
    // Without this check the loop below would not end for a record with no operation enabled; such
    // a record gets additions.
    if (std::any_of(s.opEnabled, s.opEnabled + 5, [](uint8_t f) { return f != 0; })) {
        do {
            op = RandomRange(0, 4);
        } while (!s.opEnabled[op]);
    }
    int a, b, c;
    if (op == OpAdd || op == OpSub) {
        int lo = Clamp(s.rangeMin[op], -100, 100);
        int hi = Clamp(s.rangeMax[op], -100, 100);
        if (hi <= lo) hi = lo + 1;
        // Drawing b first leaves room for a: with 0..20 and b = 7, addition takes a from 0..13 and
        // subtraction from 7..20, so a and c both stay within lo..hi.
        b = RandomRange(1, std::min(hi - lo, Clamp(s.maxStep[op], 1, 100)));
        if (op == OpAdd) {
            a = RandomRange(lo, hi - b);
            c = a + b;
        } else {
            a = RandomRange(b + lo, hi);
            c = a - b;
        }
    } else {
        int m = Clamp(s.rangeMax[op], 1, 100);
        const uint8_t* flags = op == OpMul ? s.mulTables : op == OpDiv ? s.divisors : s.remDivisors;
        int i, k;
        // For the divisions the flags apply to k, the divisor, and i becomes the quotient, so the
        // dividend i * k stays within m.
        PickPair(flags, op == OpMul, m, i, k);
        if (op == OpMul) {
            a = i;
            b = k;
            c = i * k;
        } else {
            a = i * k;
            b = k;
            c = i;
            if (op == OpDivRem) {
                // The remainder must stay below the divisor and the dividend within m: 15 : 5 with
                // m = 20 allows 1..4, giving 16..19 and still the quotient 3. When a already
                // equals m, or b is 1, the division stays exact.
                int r = std::min(m - a, b - 1);
                if (r > 0) a += RandomRange(1, r);
            }
        }
    }
    exercise.operation = static_cast<int16_t>(op);
    exercise.a = a;
    exercise.b = b;
    exercise.c = c;
    memset(exercise.line, 0, sizeof exercise.line);
    snprintf(exercise.line, sizeof exercise.line, lineFormats[op], a, b, c);
    if (s.logExercises && journal) LogExercise(*journal, exercise.line);
    exercise.text = ComposeInstruction(ExerciseTemplate(op), a, b);
}

std::string ResolvePlurals(const char* text, int32_t a, int32_t b, int32_t c, int32_t t) {
    std::string s = text ? text : "";
    // Each replacement is shorter than its group, so this ends.
    for (;;) {
        size_t open = s.find('[');
        if (open == std::string::npos) break;
        size_t close = s.find(']', open + 1);
        if (close == std::string::npos || close + 2 >= s.size()) break;
        size_t bar = s.find('|', open + 1);
        if (bar == std::string::npos || bar > close) break;
        // In "[apple|apples]%A" the decider is the final A. The replacement below removes the
        // group together with its "%A", so a number to be shown needs a "%A" of its own. An
        // unknown decider gives the plural.
        char decider = s[close + 2];
        bool single = (decider == 'A' && a == 1) || (decider == 'B' && b == 1) || (decider == 'C' && c == 1) ||
                      (decider == 'T' && t == 1);
        std::string form = single ? s.substr(open + 1, bar - open - 1) : s.substr(bar + 1, close - bar - 1);
        s.replace(open, close + 3 - open, form);
    }
    return s;
}

std::string ComposeInstruction(const char* templ, int32_t a, int32_t b) {
    // Plurals go first because their deciders are the letters A and B; putting the numbers in
    // first would overwrite them. C and T are passed as 0, so groups naming them take the plural.
    std::string t = ResolvePlurals(templ, a, b, 0, 0);
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '%' && i + 1 < t.size() && (t[i + 1] == 'A' || t[i + 1] == 'B')) {
            out += std::to_string(t[i + 1] == 'A' ? a : b);
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

void PlaceExercise(UserSettings& s, Placement& p, TExercise& exercise, bool repeat, TDataFile* journal) {
    if (s.level == kLevelCounting) {
        exercise.operation = OpAdd;
        p.jumpLength = 1;
        p.facingRight = 1;
        static const int ends[3][2] = {{0, 10}, {0, 20}, {10, 20}};
        if (s.level1Stretch >= 1 && s.level1Stretch <= 3) {
            const int* e = ends[s.level1Stretch - 1];
            s.rangeMin[0] = e[0];
            s.rangeMax[0] = e[1];
            p.firstVisible = p.startNumber = e[0];
            p.targetNumber = e[1];
        }
        return;
    }
    if (!repeat) GenerateExercise(s, exercise, journal);
    const TExercise& x = exercise;
    int op = Clamp(x.operation, 0, 4);
    switch (op) {
    case OpAdd:
    case OpSub:
        p.startNumber = x.a;
        p.jumpLength = 1;
        p.facingRight = op == OpAdd;
        p.targetNumber = x.c;
        break;
    case OpMul:
        p.startNumber = 0;
        p.jumpLength = static_cast<int16_t>(x.a);
        p.facingRight = 1;
        p.targetNumber = x.c;
        break;
    default:
        p.startNumber = x.a;
        p.jumpLength = static_cast<int16_t>(x.b);
        p.facingRight = 0;
        // 17 : 5 starts on 17 and jumps left by 5 to end on 2; an exact division ends on 0. A zero
        // divisor in a repeated record leaves the target on the start.
        p.targetNumber = x.b ? x.a % x.b : x.a;
        break;
    }
    // In 64 bits: a record read from a file may hold any range.
    long long first = static_cast<long long>(p.startNumber) - 5;
    if (first < s.rangeMin[op]) first = s.rangeMin[op];
    // With the range 0..20, start 7 shows 2..12 and start 18 shows 10..20. The upper end is
    // applied last, so it wins when the range is narrower than ten units.
    if (first + 10 > s.rangeMax[op]) first = static_cast<long long>(s.rangeMax[op]) - 10;
    p.firstVisible = static_cast<int32_t>(std::max<long long>(first, INT32_MIN));
}
