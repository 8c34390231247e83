// Writes the seed corpus of every fuzz target with the program's own
// writers: OUT/<target>/<name>. Usage: make_seeds OUT SOURCE_DIR
#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "base/datafile.h"
#include "base/folder.h"
#include "fuzzsupport.h"
#include "game/model/activitylog.h"
#include "game/model/usersettings.h"
#include "screens/lastuser.h"
#include "tools/lib/bitmapfont.h"
#include "tools/lib/joinwriter.h"
#include "tools/lib/strcompiler.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Set once by main before any seed is written; Seed puts it in front of every path.
std::string out;

// The result of mkdir is ignored because the second seed of a target finds its directory already
// there. mkdir makes a single level, so the output root has to exist first.
void Seed(const char* target, const std::string& name, const Bytes& bytes) {
    std::string dir = out + "/" + target;
    mkdir(dir.c_str(), 0777);
    PutFile(dir + "/" + name, bytes.data(), bytes.size());
}

void Seed(const char* target, const std::string& name, const std::string& text) {
    Seed(target, name, Bytes(text.begin(), text.end()));
}

Bytes FileBytes(const std::string& path) {
    std::string s = GetFile(path);
    return Bytes(s.begin(), s.end());
}

// A BMP picture as the data build stores them (8 bits with a palette) or
// with true colour.
Bytes Picture(int w, int h, int bpp) {
    // An 8-bit surface is indexed through a palette and takes no colour masks; the deeper ones get
    // red, green and blue masks.
    SDL_Surface* s = bpp == 8 ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0)
                              : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, 0xFF0000, 0xFF00, 0xFF, 0);
    // The loop fills bytes, not pixels, and steps rows by pitch because a row may be padded.
    // Values stay within 0..10, for example (5 + 3 * 2) % 11 = 0 for byte 5 of row 2.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * s->format->BytesPerPixel; ++x)
            static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = static_cast<uint8_t>((x + 3 * y) % 11);
    // The buffer is deliberately larger than any picture requested here, since a memory stream
    // cannot grow. It is cut to the written length afterwards.
    Bytes b(64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(b.data(), static_cast<int>(b.size()));
    // The last argument 0 leaves the stream open, so its position can still be read as the file's
    // length.
    SDL_SaveBMP_RW(s, rw, 0);
    b.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return b;
}

// A width of 0 asks for varying widths: glyph 0 is 1 pixel wide, glyph 6 is 7 and glyph 7 is 1
// again. Every third pixel is set, shifted by the glyph's index so that neighbours differ.
std::vector<TGlyphImage> Glyphs(int n, int width, int height) {
    std::vector<TGlyphImage> glyphs(n);
    for (int i = 0; i < n; ++i) {
        glyphs[i].width = width ? width : 1 + i % 7;
        glyphs[i].pixels.resize(static_cast<size_t>(glyphs[i].width) * height);
        for (size_t p = 0; p < glyphs[i].pixels.size(); ++p) glyphs[i].pixels[p] = (p + i) % 3 == 0;
    }
    return glyphs;
}

JoinEntry Entry(uint16_t id, const char* name, const Bytes& data) {
    JoinEntry e;
    e.id = id;
    e.name = name;
    e.data = data;
    return e;
}

void ArchiveSeeds() {
    Bytes table;
    std::string error;
    CompileStrings("0\t1\tTitle\n1\t5\tNo font\n", "seed", table, error);
    Bytes palette;
    // Three bytes for each of 256 colours, 768 in all.
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    Bytes font = MakeProportionalFont(32, 8, 6, Glyphs(20, 0, 8));
    Bytes flat(300, 7);   // packs well, so it is stored packed
    // Two entries share id 6 and the name "title" but differ in size and depth, so the archive
    // holds a repeated key.
    Seed("archive", "application", BuildArchive({Entry(1, "strings", table), Entry(2, "palette", palette),
                                                Entry(3, "icon", Picture(16, 16, 8)), Entry(4, "pointer", Picture(9, 12, 8)),
                                                Entry(5, "font", font), Entry(6, "title", Picture(20, 10, 24)),
                                                Entry(6, "title", Picture(7, 5, 32)), Entry(9, "flat", flat)}));
    // Id 20 occurs three times, the last with neither name nor data, which covers an entry of
    // length zero.
    Seed("archive", "pictures", BuildArchive({Entry(20, "a", Picture(6, 4, 8)), Entry(20, "b", Picture(3, 3, 24)),
                                             Entry(20, "", Bytes()), Entry(21, "c", Picture(1, 1, 8))}));
    Seed("archive", "empty", BuildArchive({}));

    // The rle target reads the unpacked size from the first two bytes, low byte first: 0x2C + 0x01
    // * 256 = 300, the length of the run packed here. Change one and the other must follow.
    Seed("rle", "flat", [] {
        Bytes b = {0x2C, 0x01};
        Bytes p = PackRLE(Bytes(300, 9));
        b.insert(b.end(), p.begin(), p.end());
        return b;
    }());
    // A hundred differing bytes followed by a hundred equal ones give the packer both literal data
    // and a run. The size, 200, fits in the low byte, so the high byte is 0.
    Seed("rle", "mixed", [] {
        Bytes data;
        for (int i = 0; i < 200; ++i) data.push_back(static_cast<uint8_t>(i < 100 ? i : 5));
        Bytes b = {static_cast<uint8_t>(data.size()), 0};
        Bytes p = PackRLE(data);
        b.insert(b.end(), p.begin(), p.end());
        return b;
    }());
}

void StringSeeds(const std::string& sourceDir) {
    std::string error;
    Bytes table;
    if (CompileStrings("0\t1\tTitle\n3\t5\tLASTUSER.DAT\n12\t9\tTasti\\tsotto\n", "seed", table, error))
        Seed("strings", "small", table);
    // Emptied so that each compile starts without the previous table's bytes.
    table.clear();
    if (CompileStrings("7\t7\tone\n", "seed", table, error)) Seed("strings", "one", table);
    table.clear();
    // A failed compile is only reported: this seed is left out and the remaining ones are still
    // written.
    if (CompileStrings(GetFile(sourceDir + "/data/text/strings.txt"), "strings.txt", table, error))
        Seed("strings", "program", table);
    else
        fprintf(stderr, "make_seeds: %s\n", error.c_str());
}

void TextSeeds(const std::string& sourceDir) {
    Seed("config", "shipped", FileBytes(sourceDir + "/data/config.ini"));
    Seed("config", "cases", std::string("Resolution=800x600 ; big\r\n[GLOBAL]\r\n FULLSCREEN=0\r\nAUDIO=\r\n"
                                        "[other]\nJOYSTICK=0\n[global]\nDIRECTX =0\n=x\n"));
    Seed("templates", "shipped", FileBytes(sourceDir + "/data/text/ESERCIZI.TXT"));
    Seed("templates", "groups", std::string("%A [o|i]%B\r\n[one|many]%A left\n[x|y]%C [\n\n%B%A|]%B\n"));
}

void StoreSeeds() {
    const std::string folder = ScratchFolder();
    UserSettings settings = defaultSettings;
    {
        TDataFile store(folder.c_str(), sizeof settings);
        store.AddUser("Red", &settings);
        settings.level = 3;
        settings.logExercises = 1;
        store.AddUser("Blue", &settings);
        store.AddUser("Ann", &settings);
        store.RemoveUser("Blue");
        store.AddUser("Green", &settings);
        store.Save();
        // The log calls that follow name no user, so the current user has to be chosen before
        // them.
        store.SetCurrentUser("Red");
        std::tm day = {};
        day.tm_mday = 7;
        // tm_mon counts from 0, so 2 is the third month; tm_year counts from 1900.
        day.tm_mon = 2;
        day.tm_year = 109;
        day.tm_hour = 9;
        LogDate(store, day);
        LogTime(store, day);
        LogLevel(store, 3);
        LogExercise(store, "3 + 4 = 7");
        LogAnswer(store, 7);
        LogAnswerTime(store, 65000);
        store.SetCurrentUser("Ann");
        LogExercise(store, "12 : 5 = 2");
        LogSwitchedToButtons(store);
        LogGameLeft(store);
        store.AppendJournal(99, "?", 1);
    }
    // Both files are read before the second store below rewrites the users file, so these bytes
    // show the first store's state.
    Bytes users = FileBytes(folder + "DATA/USERS.VQX");
    Bytes journal = FileBytes(folder + "DATA/USERS.DAT");
    // users: a 16-bit length, the file one copy loads, the file on disk at its save.
    Bytes pair = {static_cast<uint8_t>(users.size()), static_cast<uint8_t>(users.size() >> 8)};
    pair.insert(pair.end(), users.begin(), users.end());
    Seed("users", "alone", pair);
    {
        // A second store on the same folder adds one user and removes another, so its saved file
        // differs from the one already in the pair.
        TDataFile other(folder.c_str(), sizeof settings);
        other.AddUser("Pink", &settings);
        other.RemoveUser("Red");
        other.Save();
    }
    Bytes changed = FileBytes(folder + "DATA/USERS.VQX");
    pair.insert(pair.end(), changed.begin(), changed.end());
    Seed("users", "merged", pair);
    // A length of 0 with nothing behind it: the loaded file is empty and no second file is
    // written.
    Seed("users", "empty", Bytes{0, 0});

    // journal: the user to purge, then the file (the fuzz target's users
    // are Ann, Ben and Cid with ids 1, 2 and 3).
    for (uint8_t victim = 0; victim < 3; ++victim) {
        Bytes j = {victim};
        j.insert(j.end(), journal.begin(), journal.end());
        Seed("journal", "purge" + std::to_string(victim), j);
    }

    const std::string last = folder + "LASTUSER.DAT";
    SaveLastUserTo(last.c_str(), "Red", &defaultSettings, sizeof defaultSettings);
    Seed("lastuser", "defaults", FileBytes(last));
    for (int level = 1; level <= 4; ++level) {
        // Starting again from the defaults keeps changes from piling up: otherwise the operation
        // disabled at level 1 would still be disabled at level 2.
        settings = defaultSettings;
        settings.level = level;
        settings.level1Stretch = level;
        settings.rangeMin[1] = -100;
        settings.opEnabled[level] = 0;
        // The same path is overwritten on each pass, so the bytes must be read back before the
        // next one.
        SaveLastUserTo(last.c_str(), "A name of twenty ch", &settings, sizeof settings);
        Seed("lastuser", "level" + std::to_string(level), FileBytes(last));
    }
}

void FontSeeds() {
    Seed("font", "proportional", MakeProportionalFont(32, 10, 8, Glyphs(96, 0, 10)));
    // The second and third arguments repeat the glyphs' height and width, here 7 and 5, and must
    // agree with the Glyphs call.
    Seed("font", "fixed", MakeFixedFont(48, 7, 5, Glyphs(10, 5, 7)));
    Seed("font", "wide", MakeFixedFont(65, 3, 12, Glyphs(3, 12, 3)));
    std::string error;
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    Bytes real = RenderTrueTypeFont(dejavu, 9, 32, 126, &error);
    // This seed depends on a font installed on the machine; when rendering yields nothing, it is
    // skipped.
    if (!real.empty()) Seed("font", "rendered", real);
}

}  // namespace

// The page viewer: the first byte picks plain text (odd) and the box width.
void PageSeeds(const std::string& sourceDir) {
    for (const char* page : {"title", "menu", "control"}) {
        Bytes bytes = FileBytes(sourceDir + "/data/help/" + page + ".htm");
        bytes.insert(bytes.begin(), 0xFE);
        Seed("htmlviewer", page, bytes);
    }
    // A hex escape swallows every hex digit after it, so the first byte must be followed by some
    // other character, as '<' is here. The 300 letters at the end form one word without a place to
    // break.
    Seed("htmlviewer", "cases",
         std::string("\x40<body bgcolor=#12345><h1>T</h1><p align=justify>a <b>b</b> <i>c</i><br>d</p>"
                     "<ol><li>one<ul><li>two</ul></ol><pre>  x\n y</pre><font face=nothere size=9>z</font>"
                     "<center>") + std::string(300, 'w'));
    Seed("htmlviewer", "plain", std::string("\x21line one\r\n\tline two\n\n") + std::string(200, 'p'));
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: make_seeds OUT SOURCE_DIR\n");
        return 2;
    }
    out = argv[1];
    std::string sourceDir = argv[2];
    // Made before any seeding, because Seed creates only the directory below it.
    mkdir(out.c_str(), 0777);
    ArchiveSeeds();
    StringSeeds(sourceDir);
    TextSeeds(sourceDir);
    StoreSeeds();
    FontSeeds();
    PageSeeds(sourceDir);
    return 0;
}
