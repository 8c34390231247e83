// Archives of the program's own format ("Talvereno data."): the resource
// archive and the sound archive. Read-only; every load re-opens the file.
#pragma once
#include <cstdint>
#include <string>
#include <SDL/SDL.h>
#include "base/element.h"

// One directory entry; `data`/`dataSize` hold the entry while it is loaded.
class TJoinElement : public TElement {
public:
    uint16_t id = 0;
    uint16_t subId = 0;
    uint32_t offset = 0;
    uint32_t size = 0;         // size after decompression
    uint32_t packedSize = 0;   // 0: stored as is
    uint8_t nameLength = 0;
    char name[14] = {};
};

class TJoinFile : public TList {
public:
    std::string path;                  // empty: none
    unsigned char magic[16] = {};      // expected magic
    uint32_t fileCount = 0;            // count read from the header
    uint32_t version = 0;
    uint32_t entrySize = 0;
    uint32_t directorySize = 0;
    long long fileBytes = 0;           // size of the file at ReadDirectory

    explicit TJoinFile(const char* path);
    ~TJoinFile() override;

    // Number of entries read (0 means failure: unreadable, foreign or empty).
    int32_t ReadDirectory();
    // Whether the data of every entry lies inside the file that
    // ReadDirectory read (a copy cut short has entries past its end).
    bool Whole() const;
    int32_t FindEntry(uint16_t id) const;                 // first index, or -1
    TJoinElement* LoadEntry(uint16_t id, int32_t k);      // loaded, or null
    unsigned char* LoadEntryData(uint16_t id, int32_t k); // its buffer, or null
    // Data of entry i, or null when the entry is missing, the file cannot be
    // read or the entry's stored data does not lie inside the file. The
    // buffer has one zero byte after its `size` bytes; an entry that is
    // already loaded is returned as it is.
    unsigned char* LoadByIndex(int32_t i);
    void ReleaseEntry(TJoinElement* entry);
    void ReleaseData(const unsigned char* data);
};

// Decodes `packed` bytes of the run-length scheme into at most `size` bytes
// of `out`; returns the number of bytes written.
uint32_t UnpackRLE(const unsigned char* packed, uint32_t packedSize, unsigned char* out, uint32_t size);

// The application's resource archive ("resource.bin").
extern TJoinFile* resources;

// Picture helpers: BMP pictures inside entries. A null archive means the
// application's archive. While a screen of more than 8 bits exists the
// pictures come in its pixel format (a key is applied to the stored picture
// first and carried over).
SDL_Surface* LoadImage(TJoinFile* archive, uint16_t id, int32_t k);
SDL_Surface* LoadImageKeyed(TJoinFile* archive, uint16_t id, int32_t k, uint32_t key);
// Fills images[0..n-1] from the n entries from (id, k); a missing entry
// leaves its slot, warns "Warning: Can't load shape %d" and makes the
// result false. key 0: no colour key.
bool LoadImages(TJoinFile* archive, SDL_Surface** images, uint16_t id, int32_t k, int32_t n, uint32_t key);
SDL_Surface* LoadImageFile(const char* path);
// True when `bytes` start a BMP picture whose declared size its bytes can
// hold: rows stored as they are must all be there; run-length packed rows
// can grow only as far as their packets reach. Pictures are checked before
// decoding so that a damaged header cannot make the decoder allocate
// gigabytes.
bool BmpFitsBytes(const unsigned char* bytes, size_t size);
// A new surface decoded from BMP bytes (not kept), or null when they are not
// a picture or fail BmpFitsBytes.
SDL_Surface* DecodeBmp(const unsigned char* bytes, size_t size);
// Colour triples of an entry into a zeroed 256 x 4 buffer, set as the screen
// palette when there is a screen; a missing entry warns "Cannot find
// Bookmark %d,%d" and leaves the palette alone.
void LoadPalette(TJoinFile* archive, uint16_t id, int32_t k);
// The same triples into `entries` (1024 bytes, zeroed first; at most 256
// colours); false, with the warning, when the entry is missing.
bool ReadPalette(TJoinFile* archive, uint16_t id, int32_t k, uint8_t* entries);
// An SDL stream over a loaded entry's bytes (pictures, fonts and sounds all
// load this way). The stream does not own the bytes.
SDL_RWops* EntryStream(TJoinElement* entry);
