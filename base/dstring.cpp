#include "base/dstring.h"

#include <cstring>

dstring::dstring(const char* text) { Assign(text); }

void dstring::Assign(const char* text) {
    // Copy before releasing: `text` may point into the old text.
    unsigned char* copy = nullptr;
    size_t n = 0;
    if (text) {
        n = strlen(text);
        copy = new unsigned char[n + 1];
        memcpy(copy, text, n + 1);
    }
    FreeData();
    data = copy;
    dataSize = copy ? static_cast<int32_t>(n + 1) : 0;
}
