/*
 * Compares the default settings, copied out as their first 160 raw bytes, with the values expected
 * at fixed offsets.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "numberline/usersettings.h"

namespace {

// Puts four little-endian bytes together; the top one is made unsigned before its shift, so a byte
// of 0x80 or more never shifts into an int's sign bit.
int32_t At32(const unsigned char* b, int off) {
    return static_cast<int32_t>(b[off] | b[off + 1] << 8 | b[off + 2] << 16 | static_cast<uint32_t>(b[off + 3]) << 24);
}

// The default image as it lies on disk.
TEST(UserSettingsTest, DefaultImageBytes) {
    unsigned char b[160];
    memcpy(b, &defaultSettings, sizeof b);
    const unsigned char head[12] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(memcmp(b, head, 12), 0);
    struct Field {
        int offset;
        int32_t value;
    } ints[] = {{12, 1}, {16, 1}, {20, 255}, {24, 1}, {28, 1}, {32, 10}, {36, 0}, {52, 0},
                {56, 100}, {72, 100}, {76, 10}, {80, 10}, {120, 1},
                {124, 0}, {128, 1}, {132, 1}, {136, 0}, {140, 1}, {144, 0}, {148, 10}, {152, 150}, {156, 0}};
    for (const Field& f : ints) EXPECT_EQ(At32(b, f.offset), f.value) << "offset " << f.offset;
    // Three tables of ten bytes lie back to back at 84..113, and entry 0 of each is off.
    for (int table : {84, 94, 104}) {
        EXPECT_EQ(b[table], 0) << table;
        for (int k = 1; k < 10; ++k) EXPECT_EQ(b[table + k], 1) << table << "+" << k;
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(b[114 + k], 1);
    EXPECT_EQ(b[118], 1);
    EXPECT_EQ(b[119], 0);
}

}  // namespace
