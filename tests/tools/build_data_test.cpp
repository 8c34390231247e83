// The data build (tools/build_data.py) run on small source trees: what it
// writes must load through the program's own readers, and bad sources must
// stop it with a message that names the place.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "platform/config.h"
#include "generated/archivegroups.h"
#include "platform/font.h"
#include "tools/datatree.h"

namespace fs = std::filesystem;

namespace {

using datatree::BinaryDir;
using datatree::ReadFile;
using datatree::SourceDir;
using datatree::WriteFile;

// Little-endian: the bytes 03 00 01 00 give 65539. The casts to unsigned char stop bytes above 127
// from being sign-extended. The caller must make sure that o + 3 lies inside b.
uint32_t U32(const std::string& b, size_t o) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[o])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[o + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[o + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[o + 3])) << 24;
}

// Entries of an archive, in archive order, unpacked: (id, bytes).
std::vector<std::pair<int, std::string>> ReadArchive(const fs::path& p) {
    std::vector<std::pair<int, std::string>> out;
    std::string b = ReadFile(p);
    // The signature is 15 characters and a zero byte, hence the explicit length of 16. A file that
    // is too short or has another signature yields an empty list, which looks the same as an
    // archive without entries.
    if (b.size() < 32 || b.compare(0, 16, std::string("Talvereno data.\0", 16)) != 0) return out;
    uint32_t n = U32(b, 16);
    // The header and each directory record take 32 bytes, so record i ends at 32 + 32 * (i + 1).
    // The loop stops at the first record that would run past the file, even if the count promises
    // more.
    for (uint32_t i = 0; i < n && 32 + 32 * (i + 1) <= b.size(); ++i) {
        size_t r = 32 + 32 * i;
        // The id is 16 bits wide; offset, unpacked size and packed size follow at bytes 4, 8 and
        // 12 of the record.
        int id = static_cast<unsigned char>(b[r]) | static_cast<unsigned char>(b[r + 1]) << 8;
        uint32_t off = U32(b, r + 4), size = U32(b, r + 8), packed = U32(b, r + 12);
        std::string data;
        // A packed size of 0 marks data stored as it is.
        if (packed == 0) {
            data = b.substr(off, size);
        } else {
            // Run-length coding: a control byte of 1 to 127 copies that many bytes, 129 to 255
            // repeats the next byte c - 128 times, and 0 or 128 ends the data. So 3 a b c 133 x
            // unpacks to abcxxxxx. The loop also ends at the end of the packed data, at the end of
            // the file or once size bytes are out.
            for (size_t q = off; q < off + packed && q < b.size() && data.size() < size;) {
                unsigned c = static_cast<unsigned char>(b[q++]);
                if (c == 0 || c == 128) break;
                if (c < 128) {
                    data += b.substr(q, c);
                    q += c;
                } else {
                    data.append(c - 128, b[q++]);
                }
            }
        }
        out.emplace_back(id, data);
    }
    return out;
}

// Entry (id, k): the k-th from the first entry with that id, as the program finds it.
std::string Entry(const std::vector<std::pair<int, std::string>>& a, int id, int k) {
    // The id is only matched for the first entry; k then counts positions, whatever ids they
    // carry. An index therefore works only if its group has no gaps, which is why empty slots are
    // stored. An unknown id or a position past the end gives an empty string, just like an empty
    // entry.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].first == id) return i + k < a.size() ? a[i + k].second : std::string();
    return std::string();
}

// The 1 makes SDL close the stream, also on failure. The result is null if the bytes are not a
// bitmap; otherwise the caller frees the surface.
SDL_Surface* Decode(const std::string& bmp) {
    SDL_RWops* rw = SDL_RWFromConstMem(bmp.data(), static_cast<int>(bmp.size()));
    return rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
}

// Returns the raw pixel value: the palette index at 8 bits, or at 24 bits a value to compare with
// SDL_MapRGB for the same format. Rows are stepped by pitch because they may be padded. x and y
// must be inside the surface.
uint32_t Pixel(SDL_Surface* s, int x, int y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    int bpp = s->format->BytesPerPixel;
    uint32_t v = 0;
    memcpy(&v, row + x * bpp, bpp);
    return v;
}

// The circle spans x 4 to 16 and y 2 to 14, so the corner (0, 0) stays empty and (10, 8) is
// filled; the pixel checks rely on both.
const char* kRedDot =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='16'>"
    "<circle cx='10' cy='8' r='6' fill='#e4463b'/></svg>\n";

// Each test gets its own source tree, output and cache under one temporary root. Output and cache
// survive between calls of Run within a test, which the second-run test depends on.
class BuildData : public ::testing::Test {
protected:
    fs::path root, src, out, cache;

    void SetUp() override {
        // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/dorva-data-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        src = root / "src";
        out = root / "out";
        cache = root / "cache";
        // The project's own palette and group table are used so that the group names in
        // pictures.tsv lead to the ids the tests look up, such as 3 for Icon and 4 for Pointers.
        WriteFile(src / "art/palette.tsv", ReadFile(SourceDir() / "data/art/palette.tsv"));
        WriteFile(src / "archive_groups.tsv", ReadFile(SourceDir() / "data/archive_groups.tsv"));
        WriteFile(src / "art/t/dot.svg", kRedDot);
        // Columns are group, index, source, mode and options. A row with dashes is an empty slot,
        // and +r stands for three groups, one per resolution.
        WriteFile(src / "art/t/pictures.tsv",
                  "# test pictures\n"
                  "Icon\t0\tdot.svg\ticon8\t\n"
                  "Pointers\t0\tdot.svg\tpointer8\t\n"
                  "Pointers\t1\t-\t-\t\n"
                  "Animal1Strip+r\t0\tdot.svg\tkeyed\t\n"
                  "Animal1Strip+r\t1\tdot.svg\topaque\tsizes=30x10/40x12/50x14,bg=00ff00\n");
        // The sources are UTF-8. The doubled backslash is an escape for a single one, number 2 of
        // group 0 is left out on purpose for the lookup test, and 65535 is the largest 16-bit
        // value.
        WriteFile(src / "text/strings.txt",
                  "# comment\n"
                  "0\t1\tDorva\n"
                  "0\t3\t~Yes\n"
                  "10\t2\tcaf\xc3\xa9 \\\\ back\n"
                  "65535\t65535\tlast\n");
        // The build insists on exactly five non-empty lines here; the bad-source test feeds it
        // two.
        WriteFile(src / "text/ESERCIZI.TXT", "a %A\nb %B\nc\nd\n\xc3\xa9\n");
        WriteFile(src / "config.ini", "[global]\nFULLSCREEN=0\n");
        // The row without a size ends up as fonts/menu.ttf in the output; the one with size 11
        // becomes the bitmap font at archive entry (5, 0).
        WriteFile(src / "fonts.tsv",
                  "menu.ttf\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
                  "bitmap0\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\t11\n");
        WriteFile(src / "help/page.htm", "<b>Hello</b> caf\xc3\xa9\n");
    }

    void TearDown() override {
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs the build; returns its exit status, its messages in `log`.
    int Run(std::string* log = nullptr) {
        fs::path script = SourceDir() / "tools/build_data.py";
        fs::path tools = BinaryDir() / "tools";
        fs::path logFile = root / "log.txt";
        // stdout is redirected first and stderr then joins it, so the log holds both. Each run
        // overwrites the log of the one before.
        std::string cmd = "/usr/bin/python3 '" + script.string() + "' --jobs 1 --src '" + src.string() +
                          "' --out '" + out.string() + "' --cache '" + cache.string() + "' --tools '" +
                          tools.string() + "' >'" + logFile.string() + "' 2>&1";
        int rc = system(cmd.c_str());
        if (log) *log = ReadFile(logFile);
        // -1 stands for a build that did not exit normally, so it matches neither the 0 nor the 1
        // the tests expect.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(BuildData, TextsReadBackThroughTheStringTable) {
    std::string log;
    ASSERT_EQ(Run(&log), 0) << log;
    size_t size = 0;
    unsigned char* table = LoadStringTable((out / "dorva.str").c_str(), &size);
    ASSERT_NE(table, nullptr);
    SetStringTable(table, size);
    // The accented letter went in as two UTF-8 bytes and must come back as the single byte e9. The
    // last row asks for the number left out of the source and expects an empty text.
    struct Case { int g, n; const char* want; } cases[] = {
        {0, 1, "Dorva"}, {0, 3, "~Yes"}, {10, 2, "caf\xe9 \\ back"}, {65535, 65535, "last"}, {0, 2, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(GetText(c.g, c.n), c.want) << c.g << "," << c.n;
    // Unset before the buffer is deleted, so that no later lookup can reach freed memory.
    SetStringTable(nullptr, 0);
    delete[] table;
    // Templates and pages are Latin-1, one byte per character.
    EXPECT_EQ(ReadFile(out / "ESERCIZI.TXT"), "a %A\nb %B\nc\nd\n\xe9\n");
    EXPECT_EQ(ReadFile(out / "help/page.htm"), "<b>Hello</b> caf\xe9\n");
    EXPECT_EQ(ReadFile(out / "config.ini"), "[global]\nFULLSCREEN=0\n");
    EXPECT_TRUE(fs::exists(out / "fonts/menu.ttf"));
}

TEST_F(BuildData, PicturesDecodeInTheirModes) {
    std::string log;
    ASSERT_EQ(Run(&log), 0) << log;
    auto a = ReadArchive(out / "resource.bin");
    ASSERT_FALSE(a.empty());

    // Palette: 256 triples, the fixed colours in place.
    std::string pal = Entry(a, 2, 0);
    ASSERT_EQ(pal.size(), 768u);
    // Colour n starts at byte 3 * n, so colour 15 is at bytes 45 to 47.
    EXPECT_EQ(pal.substr(15 * 3, 3), "\xff\xff\xff");
    // The length is given because the text begins with a zero byte, which would otherwise end it
    // at once.
    EXPECT_EQ(pal.substr(24 * 3, 3), std::string("\x00\x7f\x7f", 3));

    // Keyed at three resolutions: scaled 1, 1.25, 1.6; the top-left pixel is
    // the key and no pixel is a blend of the art with the key.
    int widths[] = {20, 25, 32};
    for (int r = 1; r <= 3; ++r) {
        SDL_Surface* s = Decode(Entry(a, kGroupAnimal1Strip + r, 0));
        ASSERT_NE(s, nullptr) << "resolution " << r;
        EXPECT_EQ(s->w, widths[r - 1]) << "resolution " << r;
        EXPECT_EQ(s->format->BitsPerPixel, 24);
        // Mapped through the surface's own format so that it can be compared with raw pixel
        // values.
        uint32_t key = SDL_MapRGB(s->format, 255, 0, 255);
        EXPECT_EQ(Pixel(s, 0, 0), key);
        int art = 0, halo = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                uint32_t v = Pixel(s, x, y);
                if (v == key) continue;
                Uint8 cr, cg, cb;
                SDL_GetRGB(v, s->format, &cr, &cg, &cb);
                ++art;
                // edge pixels keep the art's colour (rounding aside), never a mix with the key
                if (abs(cr - 0xe4) > 3 || abs(cg - 0x46) > 3 || abs(cb - 0x3b) > 3) ++halo;
            }
        // Without this check a picture made of nothing but key colour would pass the halo check
        // below.
        EXPECT_GT(art, 0) << "resolution " << r;
        EXPECT_EQ(halo, 0) << "resolution " << r;
        SDL_FreeSurface(s);
    }
    // Opaque with exact sizes, flattened onto its background.
    int sizes[][2] = {{30, 10}, {40, 12}, {50, 14}};
    for (int r = 1; r <= 3; ++r) {
        SDL_Surface* s = Decode(Entry(a, kGroupAnimal1Strip + r, 1));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, sizes[r - 1][0]);
        EXPECT_EQ(s->h, sizes[r - 1][1]);
        // The corner lies outside the circle, so it shows the green given as bg=00ff00 rather than
        // the key.
        EXPECT_EQ(Pixel(s, 0, 0), SDL_MapRGB(s->format, 0, 255, 0));
        SDL_FreeSurface(s);
    }
    // Pointer: 8-bit, transparent where nothing is drawn (index 24).
    SDL_Surface* p = Decode(Entry(a, 4, 0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->format->BitsPerPixel, 8);
    EXPECT_EQ(Pixel(p, 0, 0), 24u);
    EXPECT_NE(Pixel(p, 10, 8), 24u);
    SDL_FreeSurface(p);
    // The empty slot keeps (4, 1) in place.
    EXPECT_TRUE(Entry(a, 4, 1).empty());
    // Icon: 8-bit, width widened to a multiple of 8.
    SDL_Surface* i = Decode(Entry(a, 3, 0));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->format->BitsPerPixel, 8);
    // The drawing is 20 wide, and the next multiple of 8 is 24.
    EXPECT_EQ(i->w, 24);
    SDL_FreeSurface(i);
}

TEST_F(BuildData, BitmapFontLoadsInTheProgram) {
    std::string log;
    ASSERT_EQ(Run(&log), 0) << log;
    // Kept in a named variable so that the bytes outlive every use of the font below.
    std::string f = Entry(ReadArchive(out / "resource.bin"), 5, 0);
    TFont* font = LoadBitmapFont(reinterpret_cast<const unsigned char*>(f.data()), f.size());
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsTrueType());
    // A range rather than one number, so the check does not hang on the exact line height that
    // size 11 produces.
    EXPECT_GE(font->LineSkip(), 12);
    EXPECT_LE(font->LineSkip(), 16);
    EXPECT_GT(font->TextWidth("Wm"), font->TextWidth("il"));   // proportional
    EXPECT_GT(font->TextWidth("\xe9"), 0);                       // Latin-1 letters too
    CloseFont(font);
}

TEST_F(BuildData, SecondRunKeepsEveryOutput) {
    ASSERT_EQ(Run(), 0);
    std::map<std::string, fs::file_time_type> before;
    // Directories are recorded along with files, so replacing a file inside a subdirectory shows
    // up even in that directory's own time.
    for (auto& e : fs::recursive_directory_iterator(out)) before[e.path().string()] = e.last_write_time();
    std::string log;
    ASSERT_EQ(Run(&log), 0);
    EXPECT_EQ(log.find("rendering"), std::string::npos) << log;
    for (auto& [path, t] : before) EXPECT_EQ(fs::last_write_time(path), t) << path;
    // A changed picture is rendered again and the archive rewritten.
    std::string old = ReadFile(out / "resource.bin");
    // The pattern r='6' is five characters long, so only the radius changes, from 6 to 7.
    WriteFile(src / "art/t/dot.svg", std::string(kRedDot).replace(std::string(kRedDot).find("r='6'"), 5, "r='7'"));
    ASSERT_EQ(Run(&log), 0) << log;
    EXPECT_NE(log.find("rendering"), std::string::npos) << log;
    EXPECT_NE(ReadFile(out / "resource.bin"), old);
}

TEST_F(BuildData, BadSourcesStopTheBuildWithTheirPlace) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"text/strings.txt", "0\t1\ta\n0\t1\tb\n", "strings.txt:2: text (0, 1) given twice"},
        {"text/strings.txt", "0\t1\t\xe2\x82\xac\n", "strings.txt:1: character"},
        {"text/strings.txt", "0\t1\tx\\q\n", "strings.txt:1: unknown escape"},
        {"text/strings.txt", "zero\t1\tx\n", "strings.txt:1: group and number must be numbers"},
        {"text/ESERCIZI.TXT", "one\ntwo\n", "needs exactly five non-empty lines"},
        {"art/t/pictures.tsv", "ProjectScreen\t0\tdot.svg\tkeyed\t\nProjectScreen\t2\tdot.svg\tkeyed\t\n",
         "group 6 has no entry for index 1"},
        {"art/t/pictures.tsv", "ProjectScreen\t0\tdot.svg\tshiny\t\n", "pictures.tsv:1: unknown mode 'shiny'"},
        {"art/t/pictures.tsv", "ProjectScreen\t0\tnone.svg\tkeyed\t\n", "pictures.tsv:1: source none.svg does not exist"},
        {"art/t/pictures.tsv", "ProjectScreen\t0\tdot.svg\tkeyed\t\nProjectScreen\t0\tdot.svg\tkeyed\t\n",
         "entry (6, 0) already given"},
        {"art/t/pictures.tsv", "Palette\t0\tdot.svg\tkeyed\t\n", "entry (2, 0) is made by the pipeline"},
        {"art/t/pictures.tsv", "Animal2Strip+r\t0\tdot.svg\tkeyed\tsizes=10x10\n", "sizes= needs three sizes"},
        {"art/t/pictures.tsv", "ProjectScreen\t0\tdot.svg\topaque\tbg=green\n", "pictures.tsv:1: bg=green is not RRGGBB"},
        {"art/t/pictures.tsv", "ProjectScreen\t0\tdot.svg\topaque\tsize=3x3\n", "pictures.tsv:1: unknown option size"},
        // groups by the names of archive_groups.tsv, per resolution where the table says so
        {"art/t/pictures.tsv", "Nowhere\t0\tdot.svg\tkeyed\t\n", "pictures.tsv:1: unknown group 'Nowhere'"},
        {"art/t/pictures.tsv", "9\t0\tdot.svg\tkeyed\t\n", "pictures.tsv:1: unknown group '9'"},
        {"art/t/pictures.tsv", "ProjectScreen+r\t0\tdot.svg\tkeyed\t\n", "group ProjectScreen+r has no resolutions"},
        {"art/t/pictures.tsv", "Animal2Strip\t0\tdot.svg\tkeyed\t\n", "group Animal2Strip has one group per resolution"},
        {"art/t/pictures.tsv", "Animal2Strip+2\t0\tdot.svg\tkeyed\t\n", "is neither NAME nor NAME+r"},
        {"art/slots.tsv", "Animal2Strip+r\t0\tkeyed\t10x10\n", "slots.tsv:1: Animal2Strip+r names three groups"},
        {"art/slots.tsv", "Animal2Strip+4\t0\tkeyed\t10x10\n", "slots.tsv:1: group Animal2Strip+4: the resolution is 1, 2 or 3"},
        {"archive_groups.tsv", "id\tname\tholds\n2\tPalette\ta\n3\tPalette\tb\n", "name Palette already given at line 2"},
        {"archive_groups.tsv", "id\tname\tholds\n2\tPalette\ta\n1+r\tStrip\tb\n", "group 2 already belongs to Palette"},
        {"archive_groups.tsv", "id\tname\tholds\nx\tPalette\ta\n", "id 'x' is neither a number nor B+r"},
        {"archive_groups.tsv", "id\tname\tholds\n2\tpalette\ta\n", "name 'palette' is not CamelCase"},
        {"art/palette.tsv", "0\t000000\n", "have no colour"},
    };
    for (const Case& c : cases) {
        // The source is put back after each case so that the next one meets a single fault. SetUp
        // makes no art/slots.tsv, so from its first case on a file of that name remains, holding
        // what ReadFile gave for the absent one.
        std::string saved = ReadFile(src / c.file);
        WriteFile(src / c.file, c.text);
        std::string log;
        // Expectations rather than assertions, so a failing case still reaches the restore and the
        // rest of the table runs.
        EXPECT_EQ(Run(&log), 1) << c.file << ": " << c.text;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.file << ": " << c.text << "\n" << log;
        // An uncaught Python exception also exits with 1; this tells a deliberate refusal from a
        // crash of the script.
        EXPECT_EQ(log.find("Traceback"), std::string::npos) << log;
        WriteFile(src / c.file, saved);
    }
}

}  // namespace
