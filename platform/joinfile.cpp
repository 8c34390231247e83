/*
 * Reads entries from an archive file and turns them into pictures and palettes. ReadDirectory
 * first lists the entries with their ids, offsets and sizes but without contents; the load methods
 * then reopen the file for an entry, unpack it when it is packed, and leave the bytes on its list
 * element until they are released. The picture functions decode those bytes, release the entry at
 * once, and set a colour key before converting to the screen's format. Where a free function takes
 * an archive, null stands for the shared one in resources.
 */
#include "platform/joinfile.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "base/folder.h"
#include "platform/screen.h"

TJoinFile* resources = nullptr;

namespace {

constexpr unsigned char kMagic[16] = {'T', 'a', 'l', 'v', 'e', 'r', 'e', 'n',
                                  'o', ' ', 'd', 'a', 't', 'a', '.', 0};

// The top byte is cast before its shift, because a value of 128 or more shifted by 24 would
// overflow a signed int. Bytes 10 01 00 00 (hex) give 272.
uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Size of an open file, or -1.
long long FileSize(FILE* f) {
    struct stat st;
    // Anything but a regular file counts as a failure, and the -1 then fails the size checks of
    // both callers.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

TJoinFile* Archive(TJoinFile* archive) { return archive ? archive : resources; }

// Raw value of pixel (x, y) of an unlocked surface.
uint32_t PixelValue(SDL_Surface* s, int x, int y) {
    // A surface that cannot be locked yields 0, which ApplyKey then uses as the key value.
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    uint32_t v = 0;
    switch (s->format->BytesPerPixel) {
        case 1: v = p[0]; break;
        case 2: memcpy(&v, p, 2); v &= 0xFFFF; break;
        case 3: v = p[0] | (p[1] << 8) | (p[2] << 16); break;
        default: memcpy(&v, p, 4); break;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return v;
}

// The colour key without a screen: the same rules as TScreen::SetColourKey.
void ApplyKey(SDL_Surface* image, uint32_t key) {
    if (!image || key == kKeyNone || image->w <= 0 || image->h <= 0) return;
    int right = image->w - 1, bottom = image->h - 1;
    uint32_t value = key;
    // The four corner constants are replaced by the raw value of that corner's pixel; any other
    // key is already a raw pixel value in the picture's own format.
    switch (key) {
        case kKeyTopLeft: value = PixelValue(image, 0, 0); break;
        case kKeyTopRight: value = PixelValue(image, right, 0); break;
        case kKeyBottomLeft: value = PixelValue(image, 0, bottom); break;
        case kKeyBottomRight: value = PixelValue(image, right, bottom); break;
        default: break;
    }
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, value);
}

void SetKey(SDL_Surface* image, uint32_t key) {
    if (screen) screen->SetColourKey(image, key);
    else ApplyKey(image, key);
}

bool SameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    // Two palette formats never count as the same, since equal depth and masks say nothing about
    // their colours.
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask && !a->palette && !b->palette;
}

// The picture in the screen's pixel format, its colour key carried over, so
// that drawing it is a plain copy instead of a conversion of every pixel on
// every draw. Without a screen, on a palette screen, or when converting
// fails, the picture stays as stored.
SDL_Surface* ForScreen(SDL_Surface* image) {
    if (!image || !screen || !screen->surface) return image;
    SDL_PixelFormat* target = screen->surface->format;
    if (target->palette || SameFormat(image->format, target)) return image;
    SDL_Surface* converted = SDL_ConvertSurface(image, target, SDL_SWSURFACE | (image->flags & SDL_SRCCOLORKEY));
    if (!converted) return image;
    // The stored picture is freed only once its copy exists, so the caller owns exactly one
    // surface whichever way this function returns.
    SDL_FreeSurface(image);
    return converted;
}

// The picture as stored in the archive.
SDL_Surface* LoadStored(TJoinFile* archive, uint16_t id, int32_t k) {
    archive = Archive(archive);
    if (!archive) return nullptr;
    TJoinElement* e = archive->LoadEntry(id, k);
    if (!e) return nullptr;
    SDL_Surface* image = DecodeBmp(e->data, e->size);
    // The decoded surface has pixels of its own, so the entry's bytes can go before the picture is
    // used.
    archive->ReleaseEntry(e);
    return image;
}

}  // namespace

// A null path becomes an empty one, which the reading methods treat as a file that cannot be
// opened.
TJoinFile::TJoinFile(const char* p) : path(p ? p : "") { memcpy(magic, kMagic, sizeof magic); }

TJoinFile::~TJoinFile() = default;

// Returns the number of entries listed. 0 means a missing file, a wrong header, a directory too
// large for the file or an empty archive alike. The old list is cleared first, so a failed read
// does not leave earlier entries behind.
int32_t TJoinFile::ReadDirectory() {
    Clear();
    fileCount = version = entrySize = directorySize = 0;
    fileBytes = 0;
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) return 0;
    long long fileSize = FileSize(f);
    fileBytes = fileSize;
    unsigned char header[32];
    if (fileSize < 32 || fread(header, 1, 32, f) != 32 || memcmp(header, magic, 16) != 0) {
        fclose(f);
        return 0;
    }
    // The header and each directory record take 32 bytes, so an archive of 3 entries needs at
    // least 128 bytes.
    fileCount = U32(header + 16);
    version = U32(header + 20);
    entrySize = U32(header + 24);
    directorySize = U32(header + 28);
    // A directory that does not fit in the file is a damaged archive.
    if (32 + 32ll * fileCount > fileSize) {
        fclose(f);
        return 0;
    }
    unsigned char rec[32];
    // A short read ends the loop early, so count can be smaller than fileCount.
    for (uint32_t i = 0; i < fileCount && fread(rec, 1, 32, f) == 32; ++i) {
        TJoinElement* e = new TJoinElement;
        e->id = U16(rec);
        e->subId = U16(rec + 2);
        e->offset = U32(rec + 4);
        e->size = U32(rec + 8);
        e->packedSize = U32(rec + 12);
        // The name field is bytes 17 to 30 of the record, so a larger stored length is cut to 14.
        e->nameLength = rec[16] > 14 ? 14 : rec[16];
        memcpy(e->name, rec + 17, 14);
        Append(e);
    }
    fclose(f);
    return count;
}

// Compares against the file size remembered by ReadDirectory and opens nothing. An entry at offset
// 100 with size 500 and packed size 200 needs 300 bytes in the file, not 600.
bool TJoinFile::Whole() const {
    for (TElement* e = first; e; e = e->next) {
        const TJoinElement* j = static_cast<const TJoinElement*>(e);
        const long long stored = j->packedSize ? j->packedSize : j->size;
        if (static_cast<long long>(j->offset) + stored > fileBytes) return false;
    }
    return true;
}

// Ids may repeat: the first match in directory order is the base from which callers count with k.
int32_t TJoinFile::FindEntry(uint16_t id) const {
    int32_t i = 0;
    for (TElement* e = first; e; e = e->next, ++i)
        if (static_cast<TJoinElement*>(e)->id == id) return i;
    return -1;
}

TJoinElement* TJoinFile::LoadEntry(uint16_t id, int32_t k) {
    int32_t base = FindEntry(id);
    // k counts directory positions from the first entry with this id, and the id of the entry
    // reached is not compared. With base 5 and count 8, k may be 0 to 2. Subtracting keeps a large
    // k from overflowing base + k.
    if (base < 0 || k < 0 || k >= count - base) return nullptr;
    if (!LoadByIndex(base + k)) return nullptr;
    return static_cast<TJoinElement*>(At(base + k));
}

unsigned char* TJoinFile::LoadEntryData(uint16_t id, int32_t k) {
    TJoinElement* e = LoadEntry(id, k);
    return e ? e->data : nullptr;
}

unsigned char* TJoinFile::LoadByIndex(int32_t i) {
    TJoinElement* e = static_cast<TJoinElement*>(At(i));
    if (!e) return nullptr;
    if (e->data) return e->data;   // already loaded: its users keep their pointer
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    long long fileSize = FileSize(f);
    // stored is the length in the file, size the length after unpacking. With a packed size of 10,
    // the check below admits a size up to 703 (703 / 64 is 10) and refuses 704.
    uint32_t stored = e->packedSize ? e->packedSize : e->size;
    // Everything is checked against the file before anything is allocated.
    bool fits = fileSize >= 0 && static_cast<long long>(e->offset) + stored <= fileSize && e->size < INT32_MAX;
    // One packet of two bytes yields at most 127 bytes.
    if (fits && e->packedSize && e->size / 64 > e->packedSize) fits = false;
    if (!fits || fseek(f, static_cast<long>(e->offset), SEEK_SET) != 0) {
        fclose(f);
        return nullptr;
    }
    // The buffer starts zeroed and has one byte more than the entry, so text ends in a zero, and
    // packed data that stops early leaves zeros behind it.
    unsigned char* out = new unsigned char[e->size + 1]();
    bool ok;
    if (e->packedSize) {
        unsigned char* packed = new unsigned char[e->packedSize];
        ok = fread(packed, 1, e->packedSize, f) == e->packedSize;
        if (ok) UnpackRLE(packed, e->packedSize, out, e->size);
        delete[] packed;
    } else {
        ok = fread(out, 1, e->size, f) == e->size;
    }
    fclose(f);
    // On a short read the element keeps its null data, so a later call tries the file again.
    if (!ok) {
        delete[] out;
        return nullptr;
    }
    e->data = out;
    e->dataSize = static_cast<int32_t>(e->size);
    return out;
}

// An element has one buffer and no count of its users, so a release ends every pointer handed out
// for that entry.
void TJoinFile::ReleaseEntry(TJoinElement* entry) {
    if (entry) entry->FreeData();
}

void TJoinFile::ReleaseData(const unsigned char* d) {
    if (!d) return;
    // Only the pointer to the start of an entry's data matches; one into the middle releases
    // nothing.
    for (TElement* e = first; e; e = e->next)
        if (e->data == d) {
            e->FreeData();
            return;
        }
}

// A count byte below 128 is followed by that many literal bytes; above 128, the next byte is
// repeated count - 128 times. A count of 0 or 128 ends the data. The bytes 03 41 42 43 83 20 (hex)
// unpack to "ABC" and three spaces, and 6 is returned.
uint32_t UnpackRLE(const unsigned char* packed, uint32_t packedSize, unsigned char* out, uint32_t size) {
    uint32_t in = 0, w = 0;
    while (in < packedSize && w < size) {
        unsigned c = packed[in++];
        if (c == 0) break;
        if (c < 128) {
            uint32_t n = c;
            // Both limits are written as subtractions of what is left, which cannot wrap because
            // in and w never pass their ends here.
            if (n > packedSize - in) n = packedSize - in;
            if (n > size - w) n = size - w;
            memcpy(out + w, packed + in, n);
            in += c;   // past the literal bytes (the loop ends when they overran)
            w += n;
        } else {
            uint32_t n = c - 128;
            if (n == 0 || in >= packedSize) break;
            if (n > size - w) n = size - w;
            memset(out + w, packed[in++], n);
            w += n;
        }
    }
    return w;
}

SDL_RWops* EntryStream(TJoinElement* entry) {
    if (!entry || !entry->data) return nullptr;
    // The stream reads the entry's bytes in place, so the entry must stay loaded until the stream
    // is closed.
    return SDL_RWFromConstMem(entry->data, entry->dataSize);
}

SDL_Surface* LoadImage(TJoinFile* archive, uint16_t id, int32_t k) { return ForScreen(LoadStored(archive, id, k)); }

SDL_Surface* LoadImageKeyed(TJoinFile* archive, uint16_t id, int32_t k, uint32_t key) {
    // Keyed as stored: an explicit key is a pixel value of the stored picture.
    SDL_Surface* image = LoadStored(archive, id, k);
    if (image) SetKey(image, key);
    return ForScreen(image);
}

bool LoadImages(TJoinFile* archive, SDL_Surface** images, uint16_t id, int32_t k, int32_t n, uint32_t key) {
    archive = Archive(archive);
    if (!archive || !images) return false;
    int32_t base = archive->FindEntry(id);
    if (base < 0) return false;
    bool all = true;
    for (int32_t i = 0; i < n; ++i) {
        SDL_Surface* image = LoadStored(archive, id, k + i);
        if (!image) {
            // The number shown is the position in the whole directory: base 40, k 2 and i 1 print
            // 43. The failed slot in images keeps its old value, and the remaining pictures are
            // still loaded.
            fprintf(stderr, "Warning: Can't load shape %d\n", base + k + i);
            all = false;
            continue;
        }
        // A key of 0 sets no key here, whereas LoadImageKeyed passes 0 on as a key.
        if (key) SetKey(image, key);
        images[i] = ForScreen(image);
    }
    return all;
}

// The picture stays in its stored format: unlike the archive loaders, this one does not convert it
// for the screen.
SDL_Surface* LoadImageFile(const char* path) {
    size_t size = 0;
    unsigned char* bytes = path ? ReadWholeFile(path, &size) : nullptr;
    if (!bytes) return nullptr;
    SDL_Surface* image = DecodeBmp(bytes, size);
    delete[] bytes;
    return image;
}

bool BmpFitsBytes(const unsigned char* b, size_t size) {
    // File header (14 bytes), then the size of the info header and its fields.
    if (!b || size < 26 || b[0] != 'B' || b[1] != 'M') return false;
    // The 26 bytes required above cover both of these fields and every field of the 12-byte
    // header.
    uint32_t pixelsAt = U32(b + 10), infoSize = U32(b + 14);
    long long width, height;
    unsigned bits;
    uint32_t compression = 0;
    if (infoSize == 12) {   // the oldest header: 16-bit sizes
        width = U16(b + 18);
        height = U16(b + 20);
        bits = U16(b + 24);
    } else {
        // The longer header is read up to byte 33, which the 54 bytes demanded here include.
        if (infoSize < 40 || size < 14 + 40) return false;
        width = static_cast<int32_t>(U32(b + 18));
        height = static_cast<int32_t>(U32(b + 22));
        bits = U16(b + 28);
        compression = U32(b + 30);
    }
    if (height < 0) height = -height;   // rows stored top-down
    if (width <= 0 || height == 0 || pixelsAt > size) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    long long stored = static_cast<long long>(size - pixelsAt);
    // Kinds of pixel data: 0 plain, 3 and 6 plain with colour masks, 1 and 2
    // run-length packed (8 and 4 bits).
    if (compression == 0 || compression == 3 || compression == 6) {
        // Compared by division: rows times row bytes can pass 64 bits.
        long long rowBytes = (width * bits + 31) / 32 * 4;
        // Rows are padded to 4 bytes: 10 pixels of 24 bits take 240 bits, so 32 bytes. Width and
        // bits are at least 1 by now, so rowBytes is never 0 in the division.
        return rowBytes <= stored && height <= stored / rowBytes;
    }
    // Width and height are each at most 2^31, so their product fits in 64 bits.
    if (compression == 1 || compression == 2) {
        // A two-byte packet gives at most 255 pixels.
        return width * height <= stored * 128;
    }
    return false;
}

SDL_Surface* DecodeBmp(const unsigned char* bytes, size_t size) {
    // SDL takes the length as an int, so a larger size is refused before the cast.
    if (!BmpFitsBytes(bytes, size) || size > INT32_MAX) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    // The 1 has SDL close the stream itself, also when loading fails.
    return rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
}

// entries must have room for 1024 bytes, 4 for each of 256 colours. It is left untouched when the
// entry cannot be loaded.
bool ReadPalette(TJoinFile* archive, uint16_t id, int32_t k, uint8_t* entries) {
    archive = Archive(archive);
    TJoinElement* e = archive ? archive->LoadEntry(id, k) : nullptr;
    if (!e) {
        fprintf(stderr, "Cannot find Bookmark %d,%d\n", id, k);
        return false;
    }
    memset(entries, 0, 1024);
    // Bytes that do not fill a last group of three are dropped. An entry of 48 bytes sets 16
    // colours, and the other 240 stay zero.
    uint32_t n = e->size / 3;
    if (n > 256) n = 256;   // a longer entry must not write past the table
    for (uint32_t i = 0; i < n; ++i) memcpy(entries + 4 * i, e->data + 3 * i, 3);
    archive->ReleaseEntry(e);
    return true;
}

void LoadPalette(TJoinFile* archive, uint16_t id, int32_t k) {
    uint8_t entries[1024];
    // Without a screen the palette is still read, so a missing entry is reported either way.
    if (ReadPalette(archive, id, k, entries) && screen) screen->SetPalette(entries);
}
