/*
 * Runs the text helpers through tables of input and expected output. They cover editing in place,
 * Latin-1 lower case, replacement, time and date text, and conversion between UTF-8 and Latin-1.
 * The cases sit at the edges of each rule, such as the characters next to A and Z, overlapping
 * matches and broken UTF-8 sequences.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text.h"

namespace {

struct InPlaceCase {
    const char* name;
    // One signature for all helpers in the table; a helper with more parameters needs a wrapper
    // such as StripTilde.
    char* (*fn)(char*);
    const char* in;
    const char* out;
};

char* StripTilde(char* s) { return StripChar(s, '~'); }

}  // namespace

TEST(TextHelpers, InPlaceTable) {
    // Only the blank counts as a space: tabs are neither collapsed nor trimmed. The characters @,
    // [ and ` lie just outside the letter ranges, and 0xC0 shows that ToLowerAscii leaves bytes
    // above ASCII alone.
    const InPlaceCase cases[] = {
        {"strip", StripTilde, "~Esci", "Esci"},
        {"strip", StripTilde, "Esci", "Esci"},
        {"strip", StripTilde, "~a~~b~", "ab"},
        {"strip", StripTilde, "", ""},
        {"lower", ToLowerAscii, "AbZ@[`\xC0", "abz@[`\xC0"},
        {"collapse", CollapseSpaces, "a   b  c", "a b c"},
        {"collapse", CollapseSpaces, "   ", " "},
        {"collapse", CollapseSpaces, "a\t\tb", "a\t\tb"},
        {"trim", TrimSpaces, "  in ner  ", "in ner"},
        {"trim", TrimSpaces, "    ", ""},
        {"trim", TrimSpaces, "", ""},
        {"trim", TrimSpaces, "\tx\t", "\tx\t"},
    };
    for (const InPlaceCase& c : cases) {
        // The helpers write into their argument, so each case needs its own copy; a string literal
        // must not be changed.
        std::string buf(c.in);
        char* r = c.fn(&buf[0]);
        // The result must be the start of the buffer even when leading blanks go, so the text is
        // moved down and the caller's pointer stays valid.
        EXPECT_EQ(r, &buf[0]) << c.name << "(\"" << c.in << "\")";
        EXPECT_STREQ(r, c.out) << c.name << "(\"" << c.in << "\")";
    }
    EXPECT_EQ(StripChar(nullptr, '~'), nullptr);
    EXPECT_EQ(ToLowerAscii(nullptr), nullptr);
    EXPECT_EQ(CollapseSpaces(nullptr), nullptr);
    EXPECT_EQ(TrimSpaces(nullptr), nullptr);
}

TEST(TextHelpers, LowerLatin1FoldsCapitalsOnly) {
    struct Case { unsigned char in, out; };
    // Capitals move up by 0x20, as in 0xC0 to 0xE0. 0xD7 lies among the capitals but is no letter,
    // and 0xDF comes right after them, so both must stay.
    const Case cases[] = {
        {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'@', '@'}, {'[', '['},
        {0xC0, 0xE0}, {0xD2, 0xF2}, {0xDE, 0xFE},   // A grave, O grave, thorn
        {0xD7, 0xD7}, {0xDF, 0xDF}, {0xF7, 0xF7},   // times, sharp s, divide
        {0xF2, 0xF2}, {0xFF, 0xFF}, {0xBF, 0xBF},
    };
    // Compared as unsigned char, because plain char may be signed and 0xE0 would then be -32.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(LowerLatin1(static_cast<char>(c.in))), c.out) << int(c.in);
}

TEST(TextHelpers, ReplaceAllTable) {
    struct Case { const char *text, *pattern, *repl, *out; };
    // In "aaaa" the pattern "aa" matches at 0 and 2, giving "bb". In "aaa" it matches at 0 only,
    // and the last a stays.
    const Case cases[] = {
        {"1+1=?", "1", "uno", "uno+uno=?"},
        {"1+1=?", "7", "uno", "1+1=?"},
        {"aaaa", "aa", "b", "bb"},         // non-overlapping, left to right
        {"aaa", "aa", "", "a"},
        {"xyz", "xyz", "", ""},
        {"%d e %d", "%d", "12345", "12345 e 12345"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        const std::string before = c.text;
        EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.repl), c.out) << c.text << " / " << c.pattern << " / " << c.repl;
        // The source text must not be changed, unlike with the in-place helpers.
        EXPECT_EQ(before, c.text);
    }
}

TEST(TextHelpers, ReplaceFirstChains) {
    std::string t = "%d e %d";
    // Each call fills the first placeholder still left, so the values must be given in reading
    // order.
    t = ReplaceFirst(std::move(t), "%d", "3");
    EXPECT_EQ(t, "3 e %d");
    t = ReplaceFirst(std::move(t), "%d", "40");
    EXPECT_EQ(t, "3 e 40");
    t = ReplaceFirst(std::move(t), "%d", "5");   // no occurrence: equal text
    EXPECT_EQ(t, "3 e 40");
    // An empty pattern counts as no match; otherwise b would be put in front.
    EXPECT_EQ(ReplaceFirst("a", "", "b"), "a");
}

TEST(TextHelpers, TimeAndDateAreZeroPadded) {
    // Months count from 0 and years from 1900, as in std::tm: month 2 and year 109 give 03/2009.
    struct Case { int h, mi, s, d, mo, y; const char *time, *date; };
    const Case cases[] = {
        {9, 5, 3, 7, 2, 109, "09:05:03", "07/03/2009"},
        {23, 59, 59, 31, 11, 2099 - 1900, "23:59:59", "31/12/2099"},
        {0, 0, 0, 1, 0, 5, "00:00:00", "01/01/1905"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_hour = c.h; t.tm_min = c.mi; t.tm_sec = c.s;
        t.tm_mday = c.d; t.tm_mon = c.mo; t.tm_year = c.y;
        EXPECT_STREQ(TimeText(t), c.time);
        EXPECT_STREQ(DateText(t), c.date);
    }
    // The clock versions give the same shapes.
    std::string now = TimeText(), today = DateText();
    // Stops the test on a wrong length before the single characters are indexed.
    ASSERT_EQ(now.size(), 8u);
    EXPECT_EQ(now[2], ':');
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[2], '/');
    EXPECT_EQ(today[5], '/');
}

// Command-line names arrive in UTF-8; the program keeps Latin-1.
TEST(TextHelpers, Utf8AndLatin1BothWays) {
    // These pairs must convert both ways. For example C3 B2 holds the bits of 0x03 and 0x32, and
    // (0x03 << 6) | 0x32 is 0xF2.
    const struct {
        const char* utf8;
        const char* latin1;
    } cases[] = {
        {"Nicol\xC3\xB2", "Nicol\xF2"},
        {"Zo\xC3\xAB \"Jo\" D'Amato", "Zo\xEB \"Jo\" D'Amato"},
        {"\xC3\x80\xC3\xBF", "\xC0\xFF"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
        EXPECT_EQ(Latin1ToUtf8(c.latin1), c.utf8) << c.utf8;
    }
    // Checked one way only, since a question mark cannot be turned back. A valid character above
    // 0xFF becomes one question mark whatever its length in bytes, while bytes that form no valid
    // sequence are kept. E0 80 80 would decode to 0 and end a C string early.
    const struct {
        const char* in;
        const char* out;
    } odd[] = {
        {"\xC5\x81ukasz", "?ukasz"},          // beyond Latin-1
        {"\xF0\x9F\x90\xB8!", "?!"},           // four bytes
        {"Nicol\xF2", "Nicol\xF2"},            // already Latin-1
        {"a\xC3", "a\xC3"},                    // cut sequence
        {"\xE0\x80\x80x", "\xE0\x80\x80x"},    // overlong: no hidden zero
        {"\xC0\xAF", "\xC0\xAF"},
    };
    for (const auto& c : odd) EXPECT_EQ(Utf8ToLatin1(c.in), c.out) << c.in;
    EXPECT_EQ(Utf8ToLatin1(nullptr), "");
}
