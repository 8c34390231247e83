// Writes archives in the format TJoinFile reads ("Talvereno data.").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct JoinEntry {
    uint16_t id = 0;
    uint16_t subId = 0;
    std::string name;                  // cut to 14 characters when written
    std::vector<unsigned char> data;   // empty: an entry of size 0
};

// Run-length packets of the archive (literal runs 1..127, repeats 128+n,
// then a 0 byte); UnpackRLE of the result gives `data` back.
std::vector<unsigned char> PackRLE(const std::vector<unsigned char>& data);

// The whole archive in memory: header, directory, data in entry order. An
// entry is stored packed only when that makes it smaller.
std::vector<unsigned char> BuildArchive(const std::vector<JoinEntry>& entries);

// BuildArchive written to `path`; false with `error` set when it cannot be.
bool WriteArchive(const std::string& path, const std::vector<JoinEntry>& entries, std::string* error = nullptr);

// Reads a manifest: lines "id<TAB>subId<TAB>name<TAB>path", '#' lines and
// blank lines ignored; a relative path is taken from the manifest's folder,
// "-" is an empty entry. False with `error` ("FILE:LINE: what") on the first
// bad line or unreadable file.
bool ReadManifest(const std::string& manifestPath, std::vector<JoinEntry>& entries, std::string& error);
