// The string file: every text the index names, and keys it does not name.
#include <cstring>

#include "fuzzsupport.h"
#include "platform/config.h"

namespace {

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The text is "" or lies, with its terminating zero, inside the table.
void CheckText(const char* text, const uint8_t* table, size_t size) {
    FUZZ_CHECK(text != nullptr);
    if (!*text) return;
    const uint8_t* t = reinterpret_cast<const uint8_t*>(text);
    FUZZ_CHECK(t >= table && t < table + size);
    FUZZ_CHECK(memchr(t, 0, size - (t - table)) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetStringTable(data, size);
    size_t records = size >= 4 ? (size - 4) / 8 : 0;
    for (size_t i = 0; i < records && i < 256; ++i) {
        uint32_t key = U32(data + 4 + 8 * i);
        CheckText(GetText(static_cast<int>(key >> 16), static_cast<int>(key & 0xFFFF)), data, size);
    }
    // Keys at the ends of the range and outside it.
    const int probes[][2] = {{0, 0}, {3, 5}, {65535, 65535}, {-1, -1}, {1, 65536}, {32767, 1}};
    for (const auto& p : probes) CheckText(GetText(p[0], p[1]), data, size);
    SetStringTable(nullptr, 0);
    return 0;
}
