// Heap strings kept in an element's data block.
#pragma once
#include "base/element.h"

// The text is the element's `data` block, NUL-terminated, dataSize =
// length + 1; `data` is null for a string built from nothing.
class dstring : public TElement {
public:
    explicit dstring(const char* text = nullptr);
    void Assign(const char* text);
    char* Text() const { return reinterpret_cast<char*>(data); }
};
