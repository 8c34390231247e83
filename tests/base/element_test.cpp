/*
 * Checks an owning doubly linked list, the string list built on it, the dstring text holder and
 * RandomRange. The list tests append heap elements that count their own destruction, then compare
 * the counter with what removal, clearing or the end of the list should have deleted. After
 * changes they walk the links again, so a wrong prev, last or count shows up at once. The string
 * tests write real files to the temporary folder and compare exact bytes and line splits.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/dstring.h"
#include "base/element.h"

namespace {

// Counts destructions so ownership can be checked.
struct Counted : TElement {
    int tag;
    // Shared by all tests in the program and also raised by elements on the stack, so a test sets
    // it to 0 before it counts.
    static int destroyed;
    explicit Counted(int t) : tag(t) {}
    ~Counted() override { ++destroyed; }
};
int Counted::destroyed = 0;

// The cast is unchecked: use it only on lists whose elements are all Counted.
std::vector<int> Tags(const TList& l) {
    std::vector<int> v;
    for (TElement* e = l.first; e; e = e->next) v.push_back(static_cast<Counted*>(e)->tag);
    return v;
}

// Walks both directions and checks the invariants of the list.
void ExpectConsistent(const TList& l) {
    int32_t n = 0;
    TElement* prev = nullptr;
    for (TElement* e = l.first; e; e = e->next, ++n) {
        // Going forward, each element must point back to the one just visited, and the first one
        // to null.
        EXPECT_EQ(e->prev, prev);
        EXPECT_EQ(e->owner, &l);
        prev = e;
    }
    // For an empty list prev is still null here, so last must be null too.
    EXPECT_EQ(prev, l.last);
    EXPECT_EQ(n, l.count);
}

std::string FileBytes(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    // The marker tells a file that cannot be opened from an empty one, which gives "".
    if (!f) return "<missing>";
    // An int, because EOF must stay distinct from the byte 0xFF.
    int c;
    while ((c = fgetc(f)) != EOF) s.push_back(static_cast<char>(c));
    fclose(f);
    return s;
}

// The process id keeps test programs that run at the same time out of each other's files.
std::string TempPath(const char* name) {
    return testing::TempDir() + "dorva_base_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace

TEST(List, IndexingAndNullArguments) {
    TList l;
    Counted* a = new Counted(1);
    EXPECT_EQ(l.Append(a), 1);
    // Append returns the count after the call, so a null element leaves it at 1.
    EXPECT_EQ(l.Append(nullptr), 1);
    l.Append(new Counted(2));
    EXPECT_EQ(l.At(-1), nullptr);
    EXPECT_EQ(l.At(2), nullptr);
    EXPECT_EQ(l.At(0), a);
    EXPECT_EQ(l.IndexOf(nullptr), -1);
    // Lives on the stack, so the list must never take it over: deleting it would be an error.
    Counted stranger(9);
    EXPECT_EQ(l.IndexOf(&stranger), -1);
    EXPECT_EQ(l.Unlink(&stranger), 2);   // not ours: untouched
    // Null arguments and positions outside the list must change nothing; the check of tags 1 and 2
    // below proves it for these three calls.
    l.InsertAfter(nullptr, nullptr);
    l.UnlinkAt(5);
    l.RemoveAt(-1);
    ExpectConsistent(l);
    EXPECT_EQ(Tags(l), (std::vector<int>{1, 2}));
}

TEST(List, InsertUnlinkRemoveKeepLinksRight) {
    Counted::destroyed = 0;
    {
        TList l;
        Counted* a = new Counted(1);
        l.Append(a);
        // Removing the only element must reset both ends and delete the element, unlike Unlink,
        // which only takes it out.
        l.Remove(a);
        EXPECT_EQ(l.first, nullptr);
        EXPECT_EQ(l.last, nullptr);
        EXPECT_EQ(l.count, 0);
        EXPECT_EQ(Counted::destroyed, 1);

        Counted* b = new Counted(2);
        l.Append(b);
        Counted* c = new Counted(3);
        l.InsertAfter(b, c);               // after the last: new last
        EXPECT_EQ(l.last, c);
        // b is followed by c at this point, so 4 goes between them and the order becomes 2, 4, 3.
        l.InsertAfter(b, new Counted(4));  // in the middle
        EXPECT_EQ(Tags(l), (std::vector<int>{2, 4, 3}));
        ExpectConsistent(l);

        Counted* mid = static_cast<Counted*>(l.At(1));
        EXPECT_EQ(l.Unlink(mid), 2);
        // A set owner therefore does not prove that an element is still linked.
        EXPECT_EQ(mid->owner, &l);         // stale owner kept
        EXPECT_EQ(l.Unlink(mid), 2);       // second unlink is harmless
        EXPECT_EQ(Tags(l), (std::vector<int>{2, 3}));
        ExpectConsistent(l);
        // After Unlink the caller owns the element and has to delete it.
        delete mid;

        l.RemoveAt(0);
        EXPECT_EQ(l.first, c);
        ExpectConsistent(l);
        // The three are a, the unlinked 4 and b; only c is left for the list's destructor.
        EXPECT_EQ(Counted::destroyed, 3);
    }
    EXPECT_EQ(Counted::destroyed, 4);      // the list destroyed the rest
}

TEST(List, ForEachMayRemoveTheCurrentElement) {
    // Removing the first, a middle and the last element in turn.
    for (int victim : {0, 2, 4}) {
        SCOPED_TRACE(victim);
        TList l;
        for (int i = 0; i < 5; ++i) l.Append(new Counted(i));
        std::vector<int> seen;
        // The callback deletes the element it was given, so ForEach has to fetch the next link
        // before the call. With victim 0 it deletes 0 and 1 in a row and must still visit 2, 3 and
        // 4.
        l.ForEach([&](TElement* e, int32_t) {
            int tag = static_cast<Counted*>(e)->tag;
            seen.push_back(tag);
            if (tag == victim || tag == victim + 1) l.Remove(e);
        });
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
        // Victim 4 has no element 5 after it, so only one is removed and four remain.
        EXPECT_EQ(l.count, victim == 4 ? 4 : 3);
        ExpectConsistent(l);
    }
}

TEST(List, FirstThatAndClear) {
    TList l;
    for (int i = 0; i < 4; ++i) l.Append(new Counted(i * 10));
    // The tags are 0, 10, 20 and 30. Index 0 fails both conditions and index 1 with tag 10 is the
    // first to pass, so the search stops there.
    TElement* hit = l.FirstThat([](TElement* e, int32_t i) { return i >= 1 && static_cast<Counted*>(e)->tag > 0; });
    EXPECT_EQ(hit, l.At(1));
    EXPECT_EQ(l.FirstThat(nullptr), nullptr);
    EXPECT_EQ(l.FirstThat([](TElement*, int32_t) { return false; }), nullptr);
    // Set to 0 just before Clear, so the 4 below counts its deletions alone.
    Counted::destroyed = 0;
    l.Clear();
    EXPECT_EQ(Counted::destroyed, 4);
    EXPECT_EQ(l.count, 0);
    EXPECT_EQ(l.first, nullptr);
}

TEST(StringList, LookupCopyAndRemoveEmpty) {
    TStringList l;
    l.Append(new dstring("abc"));
    l.Append(new dstring(nullptr));
    l.Append(new dstring(""));
    l.Append(new dstring("Def"));
    // Entry 1 holds a null text and index 7 does not exist; both read as "", so callers can use
    // the result without a null check.
    EXPECT_STREQ(l.StringAt(1), "");
    EXPECT_STREQ(l.StringAt(7), "");
    // The search ignores case: "ABC" finds "abc".
    EXPECT_EQ(l.IndexOfString("ABC"), 0);
    EXPECT_EQ(l.IndexOfString("def"), 3);
    EXPECT_EQ(l.IndexOfString(""), 2);       // empty text matches ""; null text never
    EXPECT_EQ(l.IndexOfString("x"), -1);

    TStringList copy;
    TList::AppendCopies(l, copy);
    // The null text is copied as an entry of its own, so positions match the source.
    ASSERT_EQ(copy.count, 4);
    EXPECT_STREQ(copy.StringAt(3), "Def");
    // Different pointers show that the text itself was copied, so either list can be destroyed
    // first.
    EXPECT_NE(copy.At(0)->data, l.At(0)->data);

    // Drops the null text as well as the "" one, which leaves two of four.
    l.RemoveEmpty();
    ASSERT_EQ(l.count, 2);
    EXPECT_STREQ(l.StringAt(0), "abc");
    EXPECT_STREQ(l.StringAt(1), "Def");
}

TEST(StringList, SaveLinesWritesCrLfOnce) {
    TStringList l;
    l.Append(new dstring("a"));
    l.Append(new dstring(""));
    l.Append(new dstring("b"));
    l.Append(new dstring(nullptr));
    l.Append(new dstring("c\r\n"));
    std::string path = TempPath("save.txt");
    EXPECT_TRUE(l.SaveLines(path.c_str()));
    // Empty and null texts each become a bare line end, and "c\r\n", which already has one, does
    // not get a second.
    EXPECT_EQ(FileBytes(path), std::string("a\r\n\r\nb\r\n\r\nc\r\n"));
    remove(path.c_str());
    // A folder that is not there, a full disk: the caller hears of it.
    for (const char* bad : {"/nonexistent-folder/save.txt", "/dev/full"}) EXPECT_FALSE(l.SaveLines(bad)) << bad;
}

TEST(StringList, LoadLinesStripsLineEndsAndSplitsLongLines) {
    std::string path = TempPath("load.txt");
    // Longer than one piece of 1023 characters, so it must arrive as 1023 + 477 = 1500 with
    // nothing lost at the cut.
    std::string longLine(1500, 'x');
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("one\r\n\r\ntwo\n", f);
    fputs(longLine.c_str(), f);
    fputs("\r\nlast", f);   // no line end after the last line
    fclose(f);

    TStringList l;
    l.Append(new dstring("before"));
    // The 1 means success, not a number of lines; a missing file gives 0 below.
    EXPECT_EQ(l.LoadLines(path.c_str()), 1);
    // "before" stays in front, since loading appends: 1 old entry, then one, "", two, the two
    // pieces and last.
    ASSERT_EQ(l.count, 7);
    EXPECT_STREQ(l.StringAt(1), "one");
    EXPECT_STREQ(l.StringAt(2), "");
    EXPECT_STREQ(l.StringAt(3), "two");
    EXPECT_EQ(std::string(l.StringAt(4)), std::string(1023, 'x'));
    EXPECT_EQ(std::string(l.StringAt(5)), std::string(477, 'x'));
    EXPECT_STREQ(l.StringAt(6), "last");
    remove(path.c_str());

    EXPECT_EQ(l.LoadLines(TempPath("no-such-file").c_str()), 0);
    EXPECT_EQ(l.count, 7);
}

TEST(Dstring, AssignCopiesAndReleases) {
    dstring s("hello");
    // The size includes the closing zero: 5 + 1.
    EXPECT_EQ(s.dataSize, 6);
    EXPECT_STREQ(s.Text(), "hello");
    // The source is the object's own buffer, so Assign must not release it before the text has
    // been copied.
    s.Assign(s.Text());   // its own text
    EXPECT_STREQ(s.Text(), "hello");
    s.Assign(s.Text() + 2);   // a part of it (ASan: no use after free)
    EXPECT_STREQ(s.Text(), "llo");
    EXPECT_EQ(s.dataSize, 4);
    s.Assign(nullptr);
    // Null and empty stay distinct: null has no buffer and size 0, while "" has a buffer of one
    // byte, the closing zero.
    EXPECT_EQ(s.Text(), nullptr);
    EXPECT_EQ(s.dataSize, 0);
    s.Assign("");
    ASSERT_NE(s.Text(), nullptr);
    EXPECT_EQ(s.dataSize, 1);
}

TEST(RandomRange, StaysInsideItsBounds) {
    // A fixed seed makes rand give the same sequence on every run with the same C library.
    srand(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(RandomRange(5, 5), 5);
        int v = RandomRange(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        // Both bounds are inclusive, so 20000 draws from ten values should hit each end at least
        // once.
        sawLow |= v == 0;
        sawHigh |= v == 9;
        int w = RandomRange(-100, 100);
        ASSERT_GE(w, -100);
        ASSERT_LE(w, 100);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}
