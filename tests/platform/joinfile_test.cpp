/*
 * Builds small archives in memory, writes them to temporary files and reads them back to check the
 * directory, the run-length packing and the picture and palette loaders. Most tests go the same
 * way: JoinEntry values pass through BuildArchive into an ArchiveFile, a TJoinFile opens its path,
 * and ReadDirectory runs before any lookup or load. Tests of damaged input patch chosen bytes
 * between the building and the writing. The globals screen and resources choose the picture format
 * and the default archive; a test that points them at a local object sets them back to null before
 * that object dies, since other tests count on finding them null.
 */
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

#include "base/folder.h"
#include "platform/joinfile.h"
#include "platform/screen.h"
#include "tools/lib/joinwriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Takes the characters alone, without a terminating zero, so an entry made from text has exactly
// the text's length as its data size.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Unique per process: ctest runs the tests of this file side by side.
std::string TempPath(const char* name) {
    // The name is unique per process, not per call: two files alive at once in one test need
    // different names, or the second overwrites the first.
    return testing::TempDir() + "dorva_join_" + std::to_string(getpid()) + "_" + name;
}

// The ASSERT needs a function returning void, and when it fails it leaves only this helper; the
// calling test goes on.
void WriteBytes(const std::string& path, const Bytes& b) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // An empty vector still leaves a file of length zero, which the test of every archive prefix
    // needs for its cut at 0.
    if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

// Writes v in little-endian order whatever the host's order is: 131072 (0x00020000) becomes 0, 0,
// 2, 0. Nothing checks the range, so at + 4 must not exceed the size of b.
void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Directory record i starts at 32 + 32 i; these are its field offsets.
size_t Rec(int i, int field) { return 32 + 32 * i + field; }
// Byte offsets within a 32-byte record, for use with Rec: the size field of record 1 is at 32 + 32
// + 8 = 72.
enum { kOffset = 4, kSize = 8, kPacked = 12 };

// An 8-bit BMP of w x h whose pixel (x, y) has value (x + 2y) % 7 + 1 and
// whose top-left pixel is 9.
Bytes MakeBmp(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    // Rows are addressed through the pitch because SDL may pad them: six pixels take eight bytes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = static_cast<uint8_t>((x + 2 * y) % 7 + 1);
    // The formula gives 1 to 7 only, so 9 occurs nowhere else, and a colour key of 9 can only have
    // come from this corner.
    static_cast<uint8_t*>(s->pixels)[0] = 9;
    std::string path = TempPath("pic.bmp");
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    size_t size = 0;
    // The block belongs to the caller and is freed with delete[], so its bytes are copied into the
    // vector first.
    unsigned char* block = ReadWholeFile(path.c_str(), &size);
    Bytes b(block, block + size);
    delete[] block;
    remove(path.c_str());
    return b;
}

// An archive file on disk that removes itself.
struct ArchiveFile {
    std::string path;
    // The path has to be complete before the body writes to it. Tests declare this object before
    // the TJoinFile, so that the file outlives its reader.
    explicit ArchiveFile(const Bytes& bytes, const char* name = "a.bin") : path(TempPath(name)) {
        WriteBytes(path, bytes);
    }
    ~ArchiveFile() { remove(path.c_str()); }
};

// Leaves subId at its default; tests that need one fill in a JoinEntry themselves.
JoinEntry Entry(uint16_t id, const std::string& text, const std::string& name = "e") {
    JoinEntry e;
    e.id = id;
    e.name = name;
    e.data = B(text);
    return e;
}

}  // namespace

TEST(JoinFile, MagicMustMatchInAllSixteenBytes) {
    Bytes good = BuildArchive({Entry(1, "x")});
    {
        ArchiveFile f(good);
        TJoinFile j(f.path.c_str());
        EXPECT_EQ(j.ReadDirectory(), 1);
        EXPECT_EQ(j.version, 1u);
        EXPECT_EQ(j.entrySize, 32u);
        // One record of 32 bytes; the 32-byte header in front of it is not counted.
        EXPECT_EQ(j.directorySize, 32u);
    }
    // Flipping a single bit in one byte at a time shows that no byte of the magic is left out of
    // the comparison. A refused file must also leave count at 0.
    for (int i = 0; i < 16; ++i) {
        Bytes bad = good;
        bad[i] ^= 0x20;
        ArchiveFile f(bad);
        TJoinFile j(f.path.c_str());
        EXPECT_EQ(j.ReadDirectory(), 0) << "byte " << i;
        EXPECT_EQ(j.count, 0);
    }
    // A file that cannot be opened gives the same answer as one with a wrong magic: no entries.
    TJoinFile missing(TempPath("none.bin").c_str());
    EXPECT_EQ(missing.ReadDirectory(), 0);
}

TEST(JoinFile, LookupCountsFromTheFirstEntryOfAnId) {
    ArchiveFile f(BuildArchive({Entry(7, "first"), Entry(7, "second"), Entry(7, "third"), Entry(9, "nine", "a-long-name-cut-here")}));
    TJoinFile j(f.path.c_str());
    ASSERT_EQ(j.ReadDirectory(), 4);
    EXPECT_EQ(j.FindEntry(7), 0);
    EXPECT_EQ(j.FindEntry(9), 3);
    EXPECT_EQ(j.FindEntry(8), -1);

    TJoinElement* e = j.LoadEntry(7, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(e->data), e->dataSize), "third");
    // The offset is added to the index of the first entry with the id, and the result may run on
    // into another id: 0 + 3 is the entry of id 9. Only the ends of the directory stop it, so (9,
    // 1), which is index 4 of 4, gives null.
    e = j.LoadEntry(7, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, 9);
    EXPECT_STREQ(reinterpret_cast<char*>(e->data), "nine");   // zero after the data
    // The name is cut to 14 characters and compared by length, so the test does not count on a
    // zero after it.
    EXPECT_EQ(e->nameLength, 14);
    EXPECT_EQ(std::string(e->name, 14), "a-long-name-cu");
    EXPECT_EQ(j.LoadEntry(8, 0), nullptr);
    EXPECT_EQ(j.LoadEntry(7, -1), nullptr);
    EXPECT_EQ(j.LoadEntry(9, 1), nullptr);

    unsigned char* d = j.LoadEntryData(7, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(j.LoadEntryData(7, 0), d);   // loaded entries are not read again
    // Takes the data pointer rather than the entry, so the reader has to find the entry that holds
    // it and clear its data field. The directory record itself stays, as it does after
    // ReleaseEntry, and can be loaded again.
    j.ReleaseData(d);
    EXPECT_EQ(j.At(0)->data, nullptr);
    j.ReleaseEntry(e);
    EXPECT_EQ(e->data, nullptr);
    EXPECT_NE(j.LoadEntry(9, 0), nullptr);   // can be loaded again
}

// A control byte from 1 to 127 is followed by that many literal bytes; one above 128 repeats the
// next byte (control - 128) times, so 130, 'x' gives "xx"; 0 and 128 end the data. The cases also
// end the input or the output in the middle of a packet, where what fits so far is kept.
TEST(JoinFile, UnpackRLETable) {
    struct Case {
        const char* what;
        Bytes packed;
        uint32_t size;
        std::string out;
    };
    const Case cases[] = {
        {"literal, repeat, end", {3, 'a', 'b', 'c', 130, 'x', 0}, 5, "abcxx"},
        {"output limit", {3, 'a', 'b', 'c', 130, 'x', 0}, 4, "abcx"},
        {"no end packet", {2, 'a', 'b', 129, 'z'}, 10, "abz"},
        {"literal overruns the data", {5, 'a', 'b'}, 10, "ab"},
        {"repeat without its byte", {1, 'a', 140}, 10, "a"},
        {"repeat count 0 ends", {128, 'q', 1, 'a'}, 10, ""},
        {"end packet stops early", {1, 'a', 0, 1, 'b'}, 10, "a"},
        {"long repeat", {255, 'r'}, 200, std::string(127, 'r')},
        {"empty", {}, 10, ""},
    };
    for (const Case& c : cases) {
        // One byte more than the limit, filled with a mark that shows a write past the end.
        std::vector<unsigned char> out(c.size + 1, '#');
        uint32_t n = UnpackRLE(c.packed.data(), static_cast<uint32_t>(c.packed.size()), out.data(), c.size);
        EXPECT_EQ(std::string(out.begin(), out.begin() + n), c.out) << c.what;
        EXPECT_EQ(out[c.size], '#') << c.what;   // never past `size`
    }
}

TEST(JoinFile, WriterRoundTripPackedAndPlain) {
    Bytes runs(5000, 0);
    // Gives 16 runs of 300 bytes and one of 200. With repeats of at most 127, a run of 300 takes
    // three packets of two bytes and the last run two, so with the end byte 101 bytes are enough,
    // well below the 200 allowed further down.
    for (size_t i = 0; i < runs.size(); ++i) runs[i] = static_cast<unsigned char>(i / 300);
    Bytes noise(3000);
    uint32_t r = 12345;
    // A fixed generator gives the same bytes on every run, with hardly a repeat in them. Packing
    // would not shorten them, so the writer must store them plain, which a packedSize of 0 shows.
    for (unsigned char& c : noise) c = static_cast<unsigned char>((r = r * 1103515245 + 12345) >> 16);
    std::vector<JoinEntry> entries(4);
    entries[0].id = 3; entries[0].data = runs;
    entries[1].id = 3; entries[1].subId = 77; entries[1].name = "noise"; entries[1].data = noise;
    entries[2].id = 4;                                     // empty entry
    entries[3].id = 5; entries[3].data = B("xyz");
    std::string path = TempPath("rt.bin"), error;
    ASSERT_TRUE(WriteArchive(path, entries, &error)) << error;
    TJoinFile j(path.c_str());
    ASSERT_EQ(j.ReadDirectory(), 4);
    auto* e0 = static_cast<TJoinElement*>(j.At(0));
    auto* e1 = static_cast<TJoinElement*>(j.At(1));
    EXPECT_GT(e0->packedSize, 0u);
    EXPECT_LT(e0->packedSize, 200u);
    EXPECT_EQ(e1->packedSize, 0u);
    EXPECT_EQ(e1->subId, 77);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        unsigned char* d = j.LoadByIndex(i);
        // The empty entry must load as well: null means failure, while no data is a valid pointer
        // with a dataSize of 0.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Bytes(d, d + j.At(i)->dataSize), entries[i].data);
    }
    remove(path.c_str());
    // A folder that does not exist makes the writing fail, and the message must name the path.
    EXPECT_FALSE(WriteArchive("/nonexistent-folder/x.bin", entries, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.bin"), std::string::npos);
}

TEST(JoinFile, PackRLERoundTripTable) {
    // Lengths 127 and 128 lie on both sides of the longest packet, and 300 needs several.
    std::vector<Bytes> inputs = {{}, {1}, {1, 1}, {1, 2, 1, 2}, {5, 5, 5}, Bytes(127, 9), Bytes(128, 9),
                                 Bytes(300, 0)};
    Bytes mixed;
    // No two neighbours are equal here, so this is one literal stretch of 600 bytes that has to be
    // split over several packets.
    for (int i = 0; i < 600; ++i) mixed.push_back(static_cast<unsigned char>(i % 5 == 0 ? 7 : i));
    inputs.push_back(mixed);
    Bytes pairs;
    // Each value comes exactly twice, the shortest run there is: a repeat packet of two bytes
    // saves nothing over the two bytes themselves.
    for (int i = 0; i < 400; ++i) pairs.push_back(static_cast<unsigned char>(i / 2));
    inputs.push_back(pairs);
    for (const Bytes& in : inputs) {
        Bytes packed = PackRLE(in);
        // The spare byte keeps the buffer from being empty for the empty input.
        Bytes out(in.size() + 1, 0xEE);
        uint32_t n = UnpackRLE(packed.data(), static_cast<uint32_t>(packed.size()), out.data(),
                               static_cast<uint32_t>(in.size()));
        out.resize(n);
        EXPECT_EQ(out, in) << "input of " << in.size() << " bytes";
        // Packed data ends with the end packet, even for empty input, so it is never empty itself.
        EXPECT_EQ(packed.back(), 0);
    }
}

// Every prefix of an archive, and archives whose counts, offsets and sizes
// point outside the file: no crash, no read outside (ASan), no huge buffers.
TEST(JoinFile, DamagedArchivesNeverReadOutsideTheFile) {
    Bytes good = BuildArchive({Entry(1, std::string(400, 'a')), Entry(2, "plain text here"), Entry(3, "")});
    for (size_t cut = 0; cut < good.size(); ++cut) {
        ArchiveFile f(Bytes(good.begin(), good.begin() + cut));
        TJoinFile j(f.path.c_str());
        int32_t n = j.ReadDirectory();
        EXPECT_TRUE(n == 0 || n == 3) << "cut at " << cut;
        for (int i = 0; i < n; ++i) j.LoadByIndex(i);
        // The header and three records take 32 + 96 = 128 bytes; a shorter file cannot hold its
        // directory and must give no entries at all.
        if (cut < 32 + 3 * 32) {
            EXPECT_EQ(n, 0) << "cut at " << cut;
        }
        // The last entry is empty, so the file's final bytes belong to entry 1 and every cut takes
        // some of them away.
        if (n == 3 && cut < good.size()) {
            EXPECT_EQ(j.LoadByIndex(1), nullptr) << "cut at " << cut;
            EXPECT_FALSE(j.Whole()) << "cut at " << cut << ": start-up must refuse it";
        }
    }
    {
        ArchiveFile f(good);
        TJoinFile j(f.path.c_str());
        ASSERT_EQ(j.ReadDirectory(), 3);
        EXPECT_TRUE(j.Whole());
    }

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool readable;   // entry 1 still loads
    };
    // The largest values are there for sums that wrap: in 32 bits, offset 0xFFFFFFFF plus the 15
    // bytes of entry 1 is 14, which would seem to lie inside the file. The case for entry 0 asks
    // for far more output than its few packed bytes can give, at most 127 for every two.
    const Case cases[] = {
        {"count larger than the file", 16, 1000000, false},
        {"count of 2^32-1", 16, 0xFFFFFFFF, false},
        {"offset past the end", Rec(1, kOffset), 0x7FFFFFF0, false},
        {"offset near 2^32", Rec(1, kOffset), 0xFFFFFFFF, false},
        {"size past the end", Rec(1, kSize), 0xFFFFFFF0, false},
        {"packed size past the end", Rec(1, kPacked), 0x10000000, false},
        {"size too large for its packed data", Rec(0, kSize), 0x7FFFFFF0, true},
        {"directory size and version are not trusted", 28, 12345, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        PutU32(bad, c.at, c.value);
        ArchiveFile f(bad);
        TJoinFile j(f.path.c_str());
        int32_t n = j.ReadDirectory();
        // Offset 16 is the entry count. A false count makes the whole directory refused, so no
        // entry is left to try.
        if (c.at == 16) {
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_EQ(n, 3);
        EXPECT_EQ(j.LoadByIndex(1) != nullptr, c.readable);
        // The damage stays with its own entry: entry 0 is refused while entry 1 beside it still
        // loads.
        if (c.at == Rec(0, kSize)) {
            EXPECT_EQ(j.LoadByIndex(0), nullptr);
        }
    }
}

TEST(JoinFile, PackedDataThatOverrunsStopsInsideTheEntry) {
    // Entry 0: the packets (3, a, b, c), (130, x), (0). Entry 1: a literal
    // packet claiming 100 bytes with 2 present. Entry 2: size 2 with 6
    // bytes of output in its packets.
    Bytes data = {3, 'a', 'b', 'c', 130, 'x', 0, 100, 'p', 'q', 134, 'z', 0};
    std::vector<JoinEntry> entries = {Entry(1, "?"), Entry(1, "?"), Entry(1, "?")};
    Bytes file = BuildArchive(entries);
    // Keeps the header and the three records and drops the data, so that hand-made packets can
    // follow from byte 128 on. The records are then pointed at them: offsets 128, 135 and 138.
    file.resize(32 + 3 * 32);
    size_t base = file.size();
    file.insert(file.end(), data.begin(), data.end());
    struct { uint32_t offset, size, packed; } recs[] = {
        {static_cast<uint32_t>(base), 5, 7}, {static_cast<uint32_t>(base + 7), 50, 3}, {static_cast<uint32_t>(base + 10), 2, 3}};
    for (int i = 0; i < 3; ++i) {
        PutU32(file, Rec(i, kOffset), recs[i].offset);
        PutU32(file, Rec(i, kSize), recs[i].size);
        PutU32(file, Rec(i, kPacked), recs[i].packed);
    }
    ArchiveFile f(file);
    TJoinFile j(f.path.c_str());
    ASSERT_EQ(j.ReadDirectory(), 3);
    // Entry 1 has to stop at the end of its own three bytes, although more data follows in the
    // file, and entry 2 after two of the six repeats. The comparison as C strings needs a zero
    // directly after the bytes really unpacked, even where the record promised 50.
    const char* expect[] = {"abcxx", "pq", "zz"};
    for (int i = 0; i < 3; ++i) {
        unsigned char* d = j.LoadEntryData(1, i);
        ASSERT_NE(d, nullptr) << i;
        EXPECT_STREQ(reinterpret_cast<char*>(d), expect[i]) << i;
    }
}

TEST(JoinFile, LoadImagesSkipsTheMissingOneAndKeys) {
    Bytes pic = MakeBmp(6, 4);
    std::vector<JoinEntry> entries;
    entries.push_back(Entry(19, "other"));
    for (int i = 0; i < 5; ++i) {
        JoinEntry e;
        e.id = 20;
        if (i != 3) e.data = pic;   // the fourth is an empty slot
        entries.push_back(e);
    }
    ArchiveFile f(BuildArchive(entries));
    TJoinFile j(f.path.c_str());
    ASSERT_EQ(j.ReadDirectory(), 6);
    // With a screen set, the pictures could come in its format, and the stored key values checked
    // below would no longer hold.
    ASSERT_EQ(screen, nullptr);

    // An address that no loaded surface can have, and which is only compared: a slot that still
    // holds it was not written. The array has one slot more than is loaded, to catch a write past
    // the fifth.
    SDL_Surface* sentinel = reinterpret_cast<SDL_Surface*>(&j);
    SDL_Surface* images[6];
    for (SDL_Surface*& s : images) s = sentinel;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadImages(&j, images, 20, 0, 5, kKeyTopLeft));
    std::string err = testing::internal::GetCapturedStderr();
    // The warning counts from one, so the empty slot at index 3 is shape 4. The pictures after it
    // are loaded all the same, and only the return value tells that one is missing.
    EXPECT_EQ(err, "Warning: Can't load shape 4\n");
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (i == 3 || i == 5) {
            EXPECT_EQ(images[i], sentinel);
            continue;
        }
        ASSERT_NE(images[i], sentinel);
        EXPECT_EQ(images[i]->w, 6);
        EXPECT_TRUE(images[i]->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(images[i]->format->colorkey, 9u);
        SDL_FreeSurface(images[i]);
    }
    EXPECT_FALSE(LoadImages(&j, images, 21, 0, 2, 0));   // id not present

    SDL_Surface* one = LoadImageKeyed(&j, 20, 1, kKeyBottomRight);
    ASSERT_NE(one, nullptr);
    // The bottom right pixel is (5, 3), so its value is (5 + 6) % 7 + 1 = 5.
    EXPECT_EQ(one->format->colorkey, static_cast<uint32_t>((5 + 2 * 3) % 7 + 1));
    SDL_FreeSurface(one);
    one = LoadImageKeyed(&j, 20, 0, kKeyNone);
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->flags & SDL_SRCCOLORKEY);
    SDL_FreeSurface(one);
    EXPECT_EQ(LoadImage(&j, 19, 0), nullptr);          // not a picture
    EXPECT_EQ(j.At(0)->data, nullptr);                 // released after decoding

    // A null archive stands for this global one. It is set back to null before j goes out of
    // scope, and without it the same call gives null.
    resources = &j;                                    // the application's archive
    one = LoadImage(nullptr, 20, 2);
    EXPECT_NE(one, nullptr);
    SDL_FreeSurface(one);
    resources = nullptr;
    EXPECT_EQ(LoadImage(nullptr, 20, 2), nullptr);
}

TEST(JoinFile, PaletteTriplesAndMissingEntry) {
    Bytes two = {10, 20, 30, 40, 50, 60};
    Bytes tooMany(300 * 3, 0xAB);
    std::vector<JoinEntry> entries(2);
    entries[0].id = 2; entries[0].data = two;
    entries[1].id = 6; entries[1].data = tooMany;
    ArchiveFile f(BuildArchive(entries));
    TJoinFile j(f.path.c_str());
    ASSERT_EQ(j.ReadDirectory(), 2);
    // 256 colours of four bytes, and eight more that must keep the 0x55.
    uint8_t pal[1024 + 8];
    std::fill(pal, pal + sizeof pal, 0x55);
    ASSERT_TRUE(ReadPalette(&j, 2, 0, pal));
    // Each stored triple gets a fourth byte of 0, and the colours the entry does not give are set
    // to 0 up to the end of the 1024 bytes.
    EXPECT_EQ(Bytes(pal, pal + 9), (Bytes{10, 20, 30, 0, 40, 50, 60, 0, 0}));
    EXPECT_EQ(pal[1023], 0);
    EXPECT_EQ(pal[1024], 0x55);
    ASSERT_TRUE(ReadPalette(&j, 6, 0, pal));
    // The third byte of the last colour: 255 * 4 + 2 = 1022.
    EXPECT_EQ(pal[1022], 0xAB);
    EXPECT_EQ(pal[1023], 0);
    EXPECT_EQ(pal[1024], 0x55);   // 300 triples: only 256 are taken

    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadPalette(&j, 2, 5, pal));
    LoadPalette(&j, 3, 0);   // no screen: nothing but the warning
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot find Bookmark 2,5\nCannot find Bookmark 3,0\n");
}

TEST(JoinFile, EntryStreamReadsTheLoadedBytes) {
    ArchiveFile f(BuildArchive({Entry(1, "stream me")}));
    TJoinFile j(f.path.c_str());
    ASSERT_EQ(j.ReadDirectory(), 1);
    EXPECT_EQ(EntryStream(nullptr), nullptr);
    EXPECT_EQ(EntryStream(static_cast<TJoinElement*>(j.At(0))), nullptr);   // not loaded
    SDL_RWops* rw = EntryStream(j.LoadEntry(1, 0));
    ASSERT_NE(rw, nullptr);
    char buf[32] = {};
    // Asks for 32 bytes and gets 9: the stream ends with the data and leaves out the zero that the
    // loader puts after it.
    EXPECT_EQ(SDL_RWread(rw, buf, 1, sizeof buf), 9);
    EXPECT_STREQ(buf, "stream me");
    SDL_RWclose(rw);
    EXPECT_EQ(LoadImageFile(TempPath("nothing.bmp").c_str()), nullptr);
}

TEST(JoinFile, KeysAndPaletteGoThroughTheScreen) {
    std::vector<JoinEntry> entries(2);
    entries[0].id = 30; entries[0].data = MakeBmp(5, 3);
    entries[1].id = 31; entries[1].data = {1, 2, 3, 4, 5, 6};
    ArchiveFile f(BuildArchive(entries));
    TJoinFile j(f.path.c_str());
    ASSERT_EQ(j.ReadDirectory(), 2);
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 8, 0, 0, 0, 0);
    {
        // The inner block ends the screen object before its surface is freed.
        TScreen s(target, 8, 8);
        screen = &s;
        SDL_Surface* img = LoadImageKeyed(&j, 30, 0, kKeyTopLeft);
        ASSERT_NE(img, nullptr);
        EXPECT_TRUE(img->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(img->format->colorkey, 9u);
        SDL_FreeSurface(img);
        LoadPalette(&j, 31, 0);
        // The second triple of the entry belongs to colour 1, so a shift by one colour or one byte
        // would show.
        SDL_Color c = target->format->palette->colors[1];
        EXPECT_EQ(c.r, 4);
        EXPECT_EQ(c.g, 5);
        EXPECT_EQ(c.b, 6);
        screen = nullptr;
    }
    SDL_FreeSurface(target);
}

// On a screen of 16 or 32 bits the pictures come in the screen's format,
// keyed as the stored picture was (a corner or an explicit stored value),
// and draw the same colours; on a palette screen they stay as stored.
TEST(JoinFile, PicturesComeInTheScreensFormatWithTheirKey) {
    SDL_Surface* stored = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 8, 0, 0, 0, 0);
    SDL_Color colours[3] = {{255, 0, 255, 0}, {200, 40, 10, 0}, {10, 120, 240, 0}};
    SDL_SetColors(stored, colours, 0, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) static_cast<uint8_t*>(stored->pixels)[y * stored->pitch + x] = (x + y) % 3;
    std::string path = TempPath("colours.bmp");
    SDL_SaveBMP(stored, path.c_str());
    SDL_FreeSurface(stored);
    size_t size = 0;
    unsigned char* block = ReadWholeFile(path.c_str(), &size);
    std::vector<JoinEntry> entries(1);
    entries[0].id = 40;
    entries[0].data = Bytes(block, block + size);
    delete[] block;
    remove(path.c_str());
    ArchiveFile f(BuildArchive(entries));
    TJoinFile j(f.path.c_str());
    ASSERT_EQ(j.ReadDirectory(), 1);

    for (int bits : {16, 32}) {
        SCOPED_TRACE(bits);
        SDL_Surface* target = bits == 16 ? SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 16, 0xF800, 0x07E0, 0x001F, 0)
                                         : SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        TScreen s(target, 4, 2);
        screen = &s;
        // Differs from all three picture colours at both depths, so a pixel that was left out can
        // be told from one that was drawn. At 16 bits it becomes 0, which none of the three does.
        uint32_t ground = SDL_MapRGB(target->format, 1, 2, 3);
        // The key and the stored value it makes transparent (-1: none).
        const struct { uint32_t key; int clear; } cases[] = {{kKeyTopLeft, 0}, {2u, 2}, {0u, -1}};
        // The top left pixel has the stored value 0, so that key clears colour 0, whereas an
        // explicit key of 0 means no key at all. The corner case goes through LoadImageKeyed and
        // the others through LoadImages, so both ways convert.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            SDL_Surface* img = nullptr;
            if (c.key == kKeyTopLeft)
                img = LoadImageKeyed(&j, 40, 0, c.key);
            else
                ASSERT_TRUE(LoadImages(&j, &img, 40, 0, 1, c.key));
            ASSERT_NE(img, nullptr);
            EXPECT_EQ(img->format->BitsPerPixel, bits);
            EXPECT_EQ(img->format->Rmask, target->format->Rmask);
            SDL_FillRect(target, nullptr, ground);
            SDL_BlitSurface(img, nullptr, target, nullptr);
            SDL_LockSurface(target);
            for (int x = 0; x < 4; ++x) {
                // In the top row the stored value is (x + 0) % 3, that is 0, 1, 2, 0. Only this
                // row is read, so the pitch is not needed.
                int index = x % 3;
                uint32_t want = index == c.clear ? ground
                                                  : SDL_MapRGB(target->format, colours[index].r, colours[index].g, colours[index].b);
                uint32_t got = bits == 16 ? static_cast<Uint16*>(target->pixels)[x] : static_cast<Uint32*>(target->pixels)[x];
                EXPECT_EQ(got, want) << "pixel " << x;
            }
            SDL_UnlockSurface(target);
            SDL_FreeSurface(img);
        }
        screen = nullptr;
        SDL_FreeSurface(target);
    }

    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 8, 0, 0, 0, 0);
    {
        TScreen s(target, 4, 2);
        screen = &s;
        // On a palette screen the key remains the stored index and is not turned into a mapped
        // colour.
        SDL_Surface* img = LoadImageKeyed(&j, 40, 0, 2);   // an explicit stored value
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->format->BitsPerPixel, 8);
        EXPECT_EQ(img->format->colorkey, 2u);
        SDL_FreeSurface(img);
        screen = nullptr;
    }
    SDL_FreeSurface(target);
}

namespace {

// A picture whose header promises more pixels than its bytes hold must not
// reach the decoder, which would allocate for the promise first (131072 x
// 131072 pixels of 8 bits: 16 GiB).
TEST(JoinFile, PicturesAreCheckedAgainstTheirBytesBeforeDecoding) {
    const Bytes good = MakeBmp(6, 4);
    // 1110 bytes in all, with no slack at the end, so that one byte less or one row more no longer
    // fits.
    ASSERT_EQ(good.size(), 14u + 40u + 256u * 4u + 8u * 4u);   // rows of 6 pixels padded to 8
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        bool loads;
    };
    // The changes hit the BMP header: pixel start at 10, width at 18, height at 22, bits per pixel
    // at 28, compression at 30. A negative height means rows from the top down, so -4 still needs
    // four rows of 8 bytes, while a height of 5 needs 40 bytes where 32 are stored. The negative
    // of -2^31 does not fit in 32 bits.
    const Case cases[] = {
        {"as written", [](Bytes&) {}, true},
        {"rows stored top-down", [](Bytes& b) { PutU32(b, 22, static_cast<uint32_t>(-4)); }, true},
        {"131072 x 131072", [](Bytes& b) { PutU32(b, 18, 131072); PutU32(b, 22, 131072); }, false},
        {"one row more than stored", [](Bytes& b) { PutU32(b, 22, 5); }, false},
        {"last byte missing", [](Bytes& b) { b.pop_back(); }, false},
        {"height -2^31", [](Bytes& b) { PutU32(b, 22, 0x80000000u); }, false},
        // Row bytes times rows beyond 64 bits (found by fuzzing): no overflow.
        {"2^31-1 x 2^31-1 at 32 bits",
         [](Bytes& b) { PutU32(b, 18, 0x7FFFFFFFu); PutU32(b, 22, 0x7FFFFFFFu); b[28] = 32; b[29] = 0; }, false},
        {"width 0", [](Bytes& b) { PutU32(b, 18, 0); }, false},
        {"pixels said to start past the end", [](Bytes& b) { PutU32(b, 10, 100000); }, false},
        {"run-length packed, 131072 x 131072",
         [](Bytes& b) { PutU32(b, 30, 1); PutU32(b, 18, 131072); PutU32(b, 22, 131072); }, false},
        {"not a picture", [](Bytes& b) { b[0] = 'X'; }, false},
    };
    std::vector<JoinEntry> entries;
    std::vector<Bytes> images;
    for (const Case& c : cases) {
        // Each change works on a fresh copy, so the cases do not add up. All entries share one id
        // and keep the order of the table, so the index i means the same in cases, images and the
        // archive.
        Bytes b = good;
        c.change(b);
        images.push_back(b);
        JoinEntry e;
        e.id = 40;
        e.data = b;
        entries.push_back(e);
    }
    ArchiveFile f(BuildArchive(entries));
    TJoinFile j(f.path.c_str());
    ASSERT_EQ(j.ReadDirectory(), static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Case& c = cases[i];
        // The check itself, the loader from the archive and the loader from a file must agree on
        // every case.
        EXPECT_EQ(BmpFitsBytes(images[i].data(), images[i].size()), c.loads) << c.what;
        SDL_Surface* fromArchive = LoadImage(&j, 40, static_cast<int32_t>(i));
        std::string path = TempPath("check.bmp");
        WriteBytes(path, images[i]);
        SDL_Surface* fromFile = LoadImageFile(path.c_str());
        remove(path.c_str());
        EXPECT_EQ(fromArchive != nullptr, c.loads) << c.what;
        EXPECT_EQ(fromFile != nullptr, c.loads) << c.what;
        if (fromArchive) {
            EXPECT_EQ(fromArchive->w, 6) << c.what;
            // Holds for the top-down picture too: its stored height of -4 comes out as 4.
            EXPECT_EQ(fromArchive->h, 4) << c.what;
        }
        // SDL_FreeSurface accepts null, so the refused pictures need no test here.
        SDL_FreeSurface(fromArchive);
        SDL_FreeSurface(fromFile);
    }
}

}  // namespace
