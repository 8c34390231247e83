#include "base/dstring.h"

#include <cstring>

dstring::dstring(const char* text) { Assign(text); }

void dstring::Assign(const char* text) {
    if (text == Text() && text) return;   // assigning its own text
    FreeData();
    if (!text) return;
    size_t n = strlen(text);
    SetDataSize(static_cast<int32_t>(n + 1));
    memcpy(data, text, n + 1);
}
